// Probing one port for the meter and starting it.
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

}  // namespace

void Device_Link::Discard_Input_For(std::int64_t ms) {
  const std::int64_t end = clock_.Now_Ms() + ms;
  do {
    if (port_.InBufferCount() > 0) {
      port_.Input();
    } else {
      events_.Process_Events();
    }
  } while (clock_.Now_Ms() < end);
}

bool Device_Link::Com_Input_Vers() {
  port_.Set_RThreshold(0);
  Send("V");
  Wait_Ms(kReplyWaitMs);
  std::string reply;
  int last = -1;
  const std::int64_t deadline = clock_.Now_Ms() + kReplyDeadlineMs;
  do {
    // While nothing waits the user interface runs; receive events are off, so this loop stays
    // the port's only reader.
    if (port_.InBufferCount() > 0) {
      last = port_.Input();
      if (last >= 0) reply.push_back(static_cast<char>(last));
    } else {
      events_.Process_Events();
    }
  } while (last != kCarriageReturn && clock_.Now_Ms() < deadline);
  return Parse_Identification(reply, info_);
}

bool Device_Link::Check_Version() {
  probing_ = true;
  const bool found = Probe_And_Start();
  probing_ = false;
  return found;
}

bool Device_Link::Probe_And_Start() {
  const int number = store_.session.CommPortNumber;
  splash_.Set_Info(("Checking Port " + std::to_string(number) + " for Hardware").c_str());
  Com_Close();
  Com_Open();
  core::TDelay(clock_, events_, kStartPauseTicks);
  Send("Q");
  core::TDelay(clock_, events_, kQueryGapTicks);
  Send("Q");
  Discard_Input_For(kDiscardMs);
  if (!Com_Input_Vers()) {
    Com_Close();
    return false;
  }
  form_.Set_Checked(form_.Id("mnuConnectionPortComm", number), true);
  Start_Device();
  return true;
}

void Device_Link::Start_Device() {
  Com_Close();
  const MeterModel& model = Find_Model(info_.DeviceVersion);
  if (!model.supported) return;
  Com_Open();
  for (const StartStep& step : model.start) {
    if (step.pauseTicks > 0) core::TDelay(clock_, events_, step.pauseTicks);
    if (step.command == kSensorCommand) {
      Send(store_.settings.hv3SensorMode ? "SR" : "SL");
    } else {
      Send(std::string(step.command).c_str());
    }
  }
  // A later connect to another model hides the Sensor menu again.
  form_.Set_Visible("mnuConnectSensor", model.sensorMenu);
  lastSampleMs_ = clock_.Now_Ms();
}

}  // namespace device
