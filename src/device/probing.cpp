// Probing one port for the meter and starting it.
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

}  // namespace

void Device_Link::Discard_Input_For(std::int64_t ms) {
  const std::int64_t end = clock_.Now_Ms() + ms;
  do {
    if (port_.InBufferCount() > 0) {
      port_.Input();
    } else {
      events_.Process_Events();
    }
  } while (!abandoned_ && clock_.Now_Ms() < end);
}

bool Device_Link::Com_Input_Vers() {
  port_.Set_RThreshold(0);
  Send("V");
  if (!Pause_Ms(kReplyWaitMs)) return false;
  std::string reply;
  int last = -1;
  const std::int64_t deadline = clock_.Now_Ms() + kReplyDeadlineMs;
  do {
    // While nothing waits the user interface runs; receive events are off, so this loop stays
    // the port's only reader.
    if (port_.InBufferCount() > 0) {
      last = port_.Input();
      if (last >= 0 && Is_Kept_Character(last) && reply.size() < kMaxReplyChars) {
        reply.push_back(static_cast<char>(last));
      }
    } else {
      events_.Process_Events();
    }
  } while (!abandoned_ && last != kCarriageReturn && clock_.Now_Ms() < deadline);
  return !abandoned_ && Parse_Identification(reply, info_);
}

bool Device_Link::Check_Version() {
  if (abandoned_) return false;
  probing_ = true;
  const bool found = Probe_And_Start();
  probing_ = false;
  // Whatever the probe left half done, a program on its way out leaves the port closed.
  if (abandoned_) Com_Close();
  return found && !abandoned_;
}

bool Device_Link::Probe_And_Start() {
  const int number = store_.session.CommPortNumber;
  splash_.Set_Info(("Checking Port " + std::to_string(number) + " for Hardware").c_str());
  Com_Close();
  if (!Com_Open()) {
    Note_Probed(number, Open_Failure_Reason(number), /*opened=*/false);
    return false;
  }
  if (!Pause(kStartPauseTicks)) return false;
  Send("Q");
  if (!Pause(kQueryGapTicks)) return false;
  Send("Q");
  Discard_Input_For(kDiscardMs);
  const DeviceInfo before = info_;
  if (!Com_Input_Vers()) {
    if (!abandoned_) Note_Probed(number, "no meter answered.");
    Com_Close();
    return false;
  }
  const MeterModel& model = Find_Model(info_.DeviceVersion);
  if (!model.supported) {
    // Something answers as a meter, but not in a way this program can read: no meter here.
    const std::string text = "Unsupported meter model " + info_.DeviceVersion;
    info_ = before;
    splash_.Set_Info(text.c_str());
    Note_Probed(number, text + ".");
    Com_Close();
    return false;
  }
  if (!Start_Device()) {
    if (!abandoned_)
      Note_Probed(number, "it did not open again to start: " + Open_Failure_Reason(number));
    Com_Close();
    return false;
  }
  form_.Set_Checked(form_.Id(kPortMenu, number), true);
  // Remembered by name too, so that the adapter is found again behind another number.
  store_.session.CommPortById = port_.By_Id_Name(number);
  return true;
}

bool Device_Link::Start_Device() {
  Com_Close();
  const MeterModel& model = Find_Model(info_.DeviceVersion);
  if (!model.supported || !Com_Open()) return false;
  for (const StartStep& step : model.start) {
    if (step.pauseTicks > 0 && !Pause(step.pauseTicks)) return false;
    Send(step.command == kSensorCommand ? (store_.settings.hv3SensorMode ? "SR" : "SL")
                                        : step.command);
  }
  // A later connect to another model hides the Sensor menu again.
  form_.Set_Visible("mnuConnectSensor", model.sensorMenu);
  lastSampleMs_ = clock_.Now_Ms();
  return true;
}

}  // namespace device
