#include "device/input_reception.h"

#include <limits>
#include <string_view>

#include "core/play_time.h"
#include "core/session_record.h"
#include "core/types.h"
#include "device/frame.h"

namespace device {

namespace {
constexpr std::int64_t kFrameDeadlineMs = 200;
constexpr std::int64_t kLagHoldMs = 100;
constexpr std::int32_t kAudioBytesPerSecond = 44100;
constexpr std::int32_t kMaxReading = 65535;
constexpr std::int64_t kLocalSensorScalePerMille = 1068;
constexpr std::int16_t kMaxLinkErrors = 5;
constexpr std::string_view kInputOk = "Input OK";
constexpr std::string_view kLink = "LINK";
constexpr std::string_view kPositionQuery = "status WavFile position";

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

// The reply's leading decimal number; 0 when it starts with none.
std::int32_t Reply_Integer(const std::string& reply) {
  std::size_t i = 0;
  while (i < reply.size() && reply[i] == ' ') ++i;
  bool negative = false;
  if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
  std::int64_t value = 0;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
    value = value * 10 + (reply[i] - '0');
    if (value > std::numeric_limits<std::int32_t>::max())
      return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}
}  // namespace

Input_Reception::Input_Reception(engine::MeterState& state, settings::SettingsStore& store,
                                 const DeviceInfo& info, const core::Clock& clock,
                                 core::SerialPort& port, core::AudioDevice& audio,
                                 core::FormModel& form, core::MeterDisplay& display,
                                 engine::Meter_Engine& engine, core::GraphSink* graph)
    : state_(state),
      store_(store),
      info_(info),
      clock_(clock),
      port_(port),
      audio_(audio),
      form_(form),
      display_(display),
      engine_(engine),
      graph_(graph),
      lblPlayTime_(form.Id("lblPlayTime")),
      mnuSensorLocal_(form.Id("mnuSensorLocal")),
      mnuSensorRemote_(form.Id("mnuSensorRemote")) {}

void Input_Reception::Comm1_OnComm() {
  port_.Set_RThreshold(0);
  Com_Input();
  if (state_.NewSample) Draw_Sample();
  port_.Set_RThreshold(kReceiveThreshold);
}

void Input_Reception::Draw_Sample() {
  engine_.Process_Sample();
  engine_.Update_Needle();
  if (store_.settings.GraphVisible && graph_ != nullptr) graph_->Update_Graph();
}

Input_Reception::Dialect Input_Reception::Current_Dialect() const {
  const std::string& v = info_.DeviceVersion;
  if (v == "40" || v == "3A") return Dialect::PlainReadings;
  if (v == "31") return Dialect::LocalRemote;
  return Dialect::None;
}

void Input_Reception::Com_Input() {
  const Dialect dialect = Current_Dialect();
  text_.Clear();
  const std::int64_t deadline = clock_.Now_Ms() + kFrameDeadlineMs;
  state_.NewSample = false;
  std::int32_t frameCount = 0;
  int lastChar = -1;
  bool deadlinePassed = false;
  shownSampleCount_ = -1;

  for (;;) {
    Recording_Clock();
    if (port_.InBufferCount() > 0) {
      const int c = port_.Input();
      if (c >= 0) {
        lastChar = c;
        if (Is_Kept_Character(c)) text_.Append(static_cast<char>(c));
      }
    }
    if (lastChar != kCarriageReturn && !deadlinePassed) {
      deadlinePassed = clock_.Now_Ms() > deadline || (inputEnded_ && port_.InBufferCount() == 0);
      if (!deadlinePassed) continue;
    }

    Apply_Frame(dialect);
    text_.Clear();

    // A frame count cannot wrap: a stream cut by the deadline can yield a frame per character.
    if (frameCount < std::numeric_limits<std::int32_t>::max()) ++frameCount;
    if (frameCount > state_.LagThresholdSamples) {
      if (state_.LedColour != store_.settings.LED_Lag_Color)
        display_.Update_LED(store_.settings.LED_Lag_Color);
      work_.LagTime = clock_.Now_Ms();
    }
    if (port_.InBufferCount() <= 0) break;
  }

  if (clock_.Now_Ms() > work_.LagTime + kLagHoldMs &&
      state_.LedColour == store_.settings.LED_Lag_Color) {
    display_.Update_LED(store_.settings.Dial_Color);
  }
}

void Input_Reception::Recording_Clock() {
  if (!state_.Recording) {
    work_.AudioSecondsSeen = 0;
    state_.AudioSecond = 0;
  } else if (store_.settings.AudioEnable) {
    state_.AudioResult = audio_.Send(kPositionQuery, &state_.AudioReply);
    if (state_.AudioResult == 0) state_.AudioPosition = Reply_Integer(state_.AudioReply);
    const std::int32_t s = state_.AudioPosition / kAudioBytesPerSecond;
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

void Input_Reception::Apply_Frame(Dialect dialect) {
  const DeviceFrame frame = Decode_Frame(text_);
  // A bare carriage return still counts as a frame for the recording clock and the lag count,
  // but has no letter to act on and no reading to give.
  if (frame.Letter != 0) {
    if (frame.Value) state_.Reading = *frame.Value;
    char letter = frame.Letter;
    if (dialect == Dialect::PlainReadings) {
      if (letter == 'P' || letter == 'O' || letter == 'T') Apply_Reading_Letter(letter);
    } else if (dialect == Dialect::LocalRemote) {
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

void Input_Reception::Apply_Reading_Letter(char& letter) {
  if (letter == 'T') {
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
  if (state_.InputStatus != kInputOk) state_.InputStatus = kInputOk;
  if (work_.LinkErrors > 0) {
    --work_.LinkErrors;
    if (state_.ModeText == kLink && work_.LinkErrors == 0) {
      state_.ModeText = state_.InputStatus;
      state_.ModeColour = store_.settings.Text_Color;
      display_.Update_ModeDisplay();
    }
  }
}

void Input_Reception::Apply_Link_Error() {
  state_.NewSample = true;
  ++work_.LinkErrors;
  if (work_.LinkErrors > kMaxLinkErrors) {
    work_.LinkErrors = kMaxLinkErrors;
    if (state_.ModeText != kLink) {
      state_.ModeText = kLink;
      state_.ModeColour = core::kRed;
      display_.Update_ModeDisplay();
    }
  }
}

void Input_Reception::Show_Input_Status_If_Changed() {
  if (state_.InputStatus != kInputOk) state_.InputStatus = kInputOk;
  if (state_.InputStatus != state_.ModeText) {
    state_.ModeText = state_.InputStatus;
    state_.ModeColour = store_.settings.Text_Color;
    display_.Update_ModeDisplay();
  }
}

void Input_Reception::Mark_Sensor(bool remote) {
  form_.Set_Checked(mnuSensorLocal_, !remote);
  form_.Set_Checked(mnuSensorRemote_, remote);
  store_.settings.hv3SensorMode = remote;
}

}  // namespace device
