#include "device/input_reception.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/audio_reply.h"
#include "core/play_time.h"
#include "core/session_record.h"
#include "core/types.h"
#include "device/frame.h"

namespace device {

namespace {
constexpr std::int64_t kFrameDeadlineMs = 200;
constexpr std::int64_t kLagHoldMs = 100;
constexpr std::int32_t kMaxReading = 65535;
constexpr std::int64_t kLocalSensorScalePerMille = 1068;
constexpr std::int16_t kMaxLinkErrors = 5;
using Shown = Link_Mode::Shown;

// A local-sensor value (0..65535) times 1.068, ties to even, capped. Worked in integers: the
// nearest double to 1.068 lies a little off, so an exact .5 (30375 gives 32440.5) would round
// the wrong way.
std::int32_t Scale_Local_Reading(std::int32_t value) {
  const std::int64_t product = std::int64_t{value} * kLocalSensorScalePerMille;
  std::int64_t scaled = product / 1000;
  const std::int64_t rest = product % 1000;
  if (rest > 500 || (rest == 500 && scaled % 2 != 0)) ++scaled;
  return scaled > kMaxReading ? kMaxReading : static_cast<std::int32_t>(scaled);
}

}  // namespace

Input_Reception::Input_Reception(engine::MeterState& state, settings::SettingsStore& store,
                                 const DeviceInfo& info, const core::Clock& clock,
                                 core::Timers& timers, core::SerialPort& port,
                                 core::AudioDevice& audio, core::FormModel& form,
                                 core::MeterDisplay& display, Link_Mode& mode,
                                 engine::Meter_Engine& engine, core::GraphSink* graph)
    : state_(state),
      store_(store),
      info_(info),
      clock_(clock),
      timers_(timers),
      port_(port),
      audio_(audio),
      form_(form),
      display_(display),
      mode_(mode),
      engine_(engine),
      graph_(graph),
      lblPlayTime_(form.Id("lblPlayTime")),
      mnuSensorLocal_(form.Id("mnuSensorLocal")),
      mnuSensorRemote_(form.Id("mnuSensorRemote")) {
  timers_.Set_Handler(core::TimerId::tmrFrameDeadline, [this] { tmrFrameDeadline_Timer(); });
}

void Input_Reception::Comm1_OnComm() {
  // A run left waiting whose port was taken over meanwhile (a search probes it with receive
  // events off, then sets the threshold anew) has nothing more to come.
  if (run_.active && port_.RThreshold() != kRestOfFrameThreshold) Drop_Run();
  port_.Set_RThreshold(0);
  timers_.Set_Enabled(core::TimerId::tmrFrameDeadline, false);
  if (!Com_Input()) {
    Await_Rest_Of_Frame();
    return;
  }
  if (state_.NewSample) Draw_Sample();
  port_.Set_RThreshold(kReceiveThreshold);
}

void Input_Reception::Draw_Sample() {
  engine_.Process_Sample();
  engine_.Update_Needle();
  if (store_.settings.GraphVisible && graph_ != nullptr) graph_->Update_Graph();
}

void Input_Reception::Await_Rest_Of_Frame() {
  port_.Set_RThreshold(kRestOfFrameThreshold);
  // The deadline has passed once the clock is beyond it.
  const std::int64_t wait = run_.deadline + 1 - clock_.Now_Ms();
  timers_.Set_Interval(core::TimerId::tmrFrameDeadline,
                       static_cast<int>(std::clamp<std::int64_t>(wait, 1, kFrameDeadlineMs + 1)));
  timers_.Set_Enabled(core::TimerId::tmrFrameDeadline, true);
}

void Input_Reception::tmrFrameDeadline_Timer() {
  timers_.Set_Enabled(core::TimerId::tmrFrameDeadline, false);
  if (!run_.active) return;
  if (port_.RThreshold() != kRestOfFrameThreshold) {
    Drop_Run();
    return;
  }
  Comm1_OnComm();
}

void Input_Reception::Drop_Run() {
  run_ = Run{};
  text_.Clear();
  timers_.Set_Enabled(core::TimerId::tmrFrameDeadline, false);
}

void Input_Reception::Begin_Run() {
  text_.Clear();
  run_ = Run{};
  run_.active = true;
  run_.deadline = clock_.Now_Ms() + kFrameDeadlineMs;
  state_.NewSample = false;
  shownSampleCount_ = -1;
}

bool Input_Reception::Com_Input() {
  const MeterModel& model = Find_Model(info_.DeviceVersion);
  if (!run_.active) Begin_Run();

  // The recording clock is read once a receive event and once a frame, not once a character:
  // a line flooded with noise would otherwise ask the audio device for its position for every
  // byte and starve the window.
  Recording_Clock();
  for (;;) {
    if (port_.InBufferCount() > 0) {
      const int c = port_.Input();
      if (c >= 0) {
        run_.lastChar = c;
        if (Is_Kept_Character(c)) text_.Append(static_cast<char>(c));
      }
    }
    if (run_.lastChar != kCarriageReturn && !run_.deadlinePassed) {
      const bool nothingWaits = port_.InBufferCount() == 0;
      run_.deadlinePassed = clock_.Now_Ms() > run_.deadline || (inputEnded_ && nothingWaits);
      if (!run_.deadlinePassed) {
        // The rest of the frame is still on its way.
        if (nothingWaits) return false;
        continue;
      }
    }

    // Line noise is no frame: it gives no sample, takes no place on the recording clock and
    // is not the program falling behind the meter.
    if (!text_.Overlong()) {
      Recording_Clock();
      Apply_Frame(model);
      // A frame count cannot wrap: a stream cut by the deadline can yield a frame per character.
      if (run_.frameCount < std::numeric_limits<std::int32_t>::max()) ++run_.frameCount;
      if (run_.frameCount > state_.LagThresholdSamples) {
        if (engine_.Lamp().Colour() != store_.settings.LED_Lag_Color)
          engine_.Lamp().Show(store_.settings.LED_Lag_Color);
        work_.LagTime = clock_.Now_Ms();
      }
    }
    text_.Clear();
    if (port_.InBufferCount() <= 0) break;
  }
  run_.active = false;

  if (clock_.Now_Ms() > work_.LagTime + kLagHoldMs &&
      engine_.Lamp().Colour() == store_.settings.LED_Lag_Color) {
    engine_.Lamp().Show(store_.settings.Dial_Color);
  }
  return true;
}

void Input_Reception::Recording_Clock() {
  if (!state_.Recording) {
    work_.AudioSecondsSeen = 0;
    state_.AudioSecond = 0;
  } else if (store_.settings.AudioEnable) {
    if (const auto position = core::Query_Position(audio_)) state_.AudioPosition = *position;
    const std::int32_t s = state_.AudioPosition / core::kRecordBytesPerSec;
    if (s > work_.AudioSecondsSeen) {
      work_.AudioSecondsSeen = s;
      state_.AudioSecond = s - 1;
      state_.SampleCount = 0;
      Show_PlayTime(s - 1);
    }
  } else if (state_.SampleCount != shownSampleCount_) {
    // Nothing else runs inside the loop, so the caption only needs redoing when the count moved.
    Show_PlayTime(state_.SampleCount / core::kSamplesPerSecond);
    shownSampleCount_ = state_.SampleCount;
  }
}

void Input_Reception::Show_PlayTime(std::int32_t seconds) {
  if (seconds != formattedSeconds_ || formattedTime_.empty()) {
    formattedTime_ = core::Format_PlayTime(seconds);
    formattedSeconds_ = seconds;
  }
  form_.Set_Caption(lblPlayTime_, formattedTime_);
}

void Input_Reception::Apply_Frame(const MeterModel& model) {
  const DeviceFrame frame = Decode_Frame(text_);
  // A bare carriage return still counts as a frame for the recording clock and the lag count,
  // but has no letter to act on and no reading to give.
  if (frame.Letter != 0) {
    if (frame.Value) state_.Reading = *frame.Value;
    char letter = frame.Letter;
    const bool actedOn = model.letters.find(letter) != std::string_view::npos;
    if (!actedOn) {
      // Not a sample of this model; only the book-keeping below runs.
    } else if (model.dialect == Dialect::PlainReadings) {
      Apply_Reading(model, letter);
    } else if (model.dialect == Dialect::LocalRemote) {
      if (letter == 'L') {
        // A value that did not convert leaves the reading as it was, already scaled.
        if (frame.Value) state_.Reading = Scale_Local_Reading(*frame.Value);
        Apply_Local_Sensor();
        letter = 'P';
      } else if (letter == 'R') {
        Apply_Remote_Sensor();
        letter = 'P';
      } else if (letter == 'X') {
        Apply_Link_Error();
        letter = 'P';
      }
    }
    if (state_.Recording) state_.FrameCode = static_cast<std::uint8_t>(letter);
  }
  if (state_.Recording) ++state_.SampleCount;
}

void Input_Reception::Apply_Reading(const MeterModel& model, char& letter) {
  if (letter == model.switchLetter) {
    const auto mode = store_.settings.SwitchMode_Index;
    if (mode == 1) {
      state_.SetRequest = true;
    } else if (mode == 2) {
      engine_.Count_Tag();
    }
    letter = 'P';
  }
  state_.NewSample = true;
  Show_Input_Status_If_Changed();
}

void Input_Reception::Apply_Local_Sensor() {
  if (!form_.Get(mnuSensorLocal_).checked) Mark_Sensor(false);
  state_.NewSample = true;
  Show_Input_Status_If_Changed();
}

void Input_Reception::Apply_Remote_Sensor() {
  if (!form_.Get(mnuSensorRemote_).checked) Mark_Sensor(true);
  state_.NewSample = true;
  mode_.Set_Status(Shown::InputOk);
  if (work_.LinkErrors > 0) {
    --work_.LinkErrors;
    if (mode_.Showing(Shown::LinkError) && work_.LinkErrors == 0) mode_.Show_Input_Status();
  }
  // "LINK" stays until the errors have cleared; otherwise the mode line tells the input is
  // good, as the local sensor's readings do (a start on the remote sensor would show nothing).
  if (!mode_.Showing(Shown::LinkError)) Show_Input_Status_If_Changed();
}

void Input_Reception::Apply_Link_Error() {
  state_.NewSample = true;
  ++work_.LinkErrors;
  if (work_.LinkErrors > kMaxLinkErrors) {
    work_.LinkErrors = kMaxLinkErrors;
    if (!mode_.Showing(Shown::LinkError)) mode_.Show_Link_Error();
  }
}

void Input_Reception::Show_Input_Status_If_Changed() {
  mode_.Set_Status(Shown::InputOk);
  if (!mode_.Showing(Shown::InputOk)) mode_.Show_Input_Status();
}

void Input_Reception::Mark_Sensor(bool remote) {
  form_.Set_Checked(mnuSensorLocal_, !remote);
  form_.Set_Checked(mnuSensorRemote_, remote);
  store_.settings.hv3SensorMode = remote;
}

}  // namespace device
