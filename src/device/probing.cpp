// Probing one port for the meter and starting it, one step at a time: each wait is the link's
// timer, each reading window the port's receive event.
#include <cmath>

#include "core/delay.h"
#include "device/device_link.h"
#include "device/frame.h"
#include "device/identification.h"
#include "device/meter_model.h"

namespace device {

namespace {

constexpr double kStartPauseTicks = 10;  // 0.54 s
constexpr double kQueryGapTicks = 2;     // 0.108 s
constexpr std::int64_t kDiscardMs = 100;
constexpr std::int64_t kReplyWaitMs = 500;
constexpr std::int64_t kReplyDeadlineMs = 200;
// A longer reply is noise: what comes beyond this is read and dropped.
constexpr std::size_t kMaxReplyChars = 128;

std::int64_t Ticks_Ms(double ticks) {
  return std::llround(ticks * core::kTickMs);
}

}  // namespace

void Device_Link::Check_Version(Done done) {
  Done then = [this, done = std::move(done)](bool found) {
    done(found);
    Tell_Idle();
  };
  if (!Begin_Probe(then)) then(false);
}

bool Device_Link::Begin_Probe(Done& done) {
  if (abandoned_ || probing_ || starting_) return false;
  const int number = store_.session.CommPortNumber;
  splash_.Set_Info(("Checking Port " + std::to_string(number) + " for Hardware").c_str());
  Com_Close();
  if (!Com_Open()) {
    Note_Probed(number, Open_Failure_Reason(number), /*opened=*/false);
    return false;
  }
  probing_ = true;
  probePort_ = number;
  probeDone_ = std::move(done);
  step_.After(Ticks_Ms(kStartPauseTicks), [this] {
    Send("Q");
    step_.After(Ticks_Ms(kQueryGapTicks), [this] {
      Send("Q");
      Discard_Input_For(kDiscardMs);
    });
  });
  return true;
}

void Device_Link::Discard_Input_For(std::int64_t ms) {
  readUntilMs_ = clock_.Now_Ms() + ms;
  reading_ = Reading::Discard;
  Read_Probe_Input();
  // What comes meanwhile raises the receive event, which the probe reads.
  port_.Set_RThreshold(1);
  step_.After(ms, [this] { Com_Input_Vers(); });
}

void Device_Link::Com_Input_Vers() {
  reading_ = Reading::None;
  port_.Set_RThreshold(0);
  Send("V");
  step_.After(kReplyWaitMs, [this] {
    reply_.clear();
    readUntilMs_ = clock_.Now_Ms() + kReplyDeadlineMs;
    reading_ = Reading::Reply;
    Read_Probe_Input();
    if (reading_ != Reading::Reply) return;  // the whole reply was waiting
    port_.Set_RThreshold(1);
    step_.After(kReplyDeadlineMs, [this] { Reply_Read(); });
  });
}

void Device_Link::Read_Probe_Input() {
  // Only until the window's end: a device that floods the line cannot hold the program here.
  while (reading_ != Reading::None && clock_.Now_Ms() < readUntilMs_ && port_.InBufferCount() > 0) {
    const int c = port_.Input();
    if (reading_ == Reading::Discard) continue;
    if (c >= 0 && Is_Kept_Character(c) && reply_.size() < kMaxReplyChars) {
      reply_.push_back(static_cast<char>(c));
    }
    if (c == kCarriageReturn) {
      Reply_Read();
      return;
    }
  }
}

void Device_Link::Reply_Read() {
  reading_ = Reading::None;
  step_.Cancel();
  port_.Set_RThreshold(0);
  const int number = probePort_;
  const DeviceInfo before = info_;
  if (!Parse_Identification(reply_, info_)) {
    Note_Probed(number, "no meter answered.");
    Com_Close();
    End_Probe(false);
    return;
  }
  if (!Find_Model(info_.DeviceVersion).supported) {
    // Something answers as a meter, but not in a way this program can read: no meter here.
    const std::string text = "Unsupported meter model " + info_.DeviceVersion;
    info_ = before;
    splash_.Set_Info(text.c_str());
    Note_Probed(number, text + ".");
    Com_Close();
    End_Probe(false);
    return;
  }
  Start_Device([this, number](bool started) {
    if (!started) {
      if (!abandoned_)
        Note_Probed(number, "it did not open again to start: " + Open_Failure_Reason(number));
      Com_Close();
      End_Probe(false);
      return;
    }
    form_.Set_Checked(form_.Id(kPortMenu, number), true);
    // Remembered by name too, so that the adapter is found again behind another number.
    store_.session.CommPortById = port_.By_Id_Name(number);
    End_Probe(true);
  });
}

void Device_Link::End_Probe(bool found) {
  step_.Cancel();
  if (reading_ != Reading::None) port_.Set_RThreshold(0);
  reading_ = Reading::None;
  probing_ = false;
  // Whatever the probe left half done, a program on its way out leaves the port closed.
  if (abandoned_) Com_Close();
  const Done done = std::move(probeDone_);
  probeDone_ = nullptr;
  if (done) done(found && !abandoned_);
}

void Device_Link::Start_Device(Done done) {
  Com_Close();
  const MeterModel& model = Find_Model(info_.DeviceVersion);
  if (!model.supported || !Com_Open()) {
    done(false);
    return;
  }
  starting_ = true;
  startModel_ = &model;
  startStep_ = 0;
  startDone_ = std::move(done);
  Next_Start_Step(false);
}

void Device_Link::Next_Start_Step(bool paused) {
  const std::span<const StartStep> steps = startModel_->start;
  for (; startStep_ < steps.size(); ++startStep_, paused = false) {
    const StartStep& step = steps[startStep_];
    if (step.pauseTicks > 0 && !paused) {
      step_.After(Ticks_Ms(step.pauseTicks), [this] { Next_Start_Step(true); });
      return;
    }
    Send(step.command == kSensorCommand ? (store_.settings.hv3SensorMode ? "SR" : "SL")
                                        : step.command);
  }
  // A later connect to another model hides the Sensor menu again.
  form_.Set_Visible("mnuConnectSensor", startModel_->sensorMenu);
  lastSampleMs_ = clock_.Now_Ms();
  End_Start(true);
}

void Device_Link::End_Start(bool started) {
  step_.Cancel();
  starting_ = false;
  const Done done = std::move(startDone_);
  startDone_ = nullptr;
  if (done) done(started);
}

}  // namespace device
