#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/form_model.h"
#include "core/mode_line.h"
#include "core/sinks.h"
#include "core/virtual_time.h"
#include "core/window.h"
#include "device/device_link.h"
#include "doubles/fake_event_pump.h"
#include "doubles/scripted_dialogs.h"
#include "doubles/scripted_serial_port.h"

namespace device_test {

class FakeSplash : public core::Splash {
 public:
  void Show() override { ++shown; }
  void Set_Info(const char* text) override { infos.emplace_back(text); }
  void Unload() override { ++unloaded; }
  std::vector<std::string> infos;
  int shown = 0, unloaded = 0;
};

class ModeLineDisplay : public core::MeterDisplay {
 public:
  void Draw_Needle(std::int32_t) override {}
  void Remove_Needle() override {}
  void Update_LED(core::OleColour) override {}
  void Update_BaseDisplay(const std::string&) override {}
  void Update_BdDisplay(const std::string&) override {}
  void Show_Mode(const std::string& text, core::OleColour colour) override {
    mode.Show(text, colour);
    shown.push_back(text);
  }
  std::uint32_t Mode_Version() const override { return mode.version; }
  void Update_SensKnob() override {}
  core::ModeLine mode;
  std::vector<std::string> shown;  // the mode line each time it was drawn
};

inline constexpr core::OleColour kTextColour = 0x00123456;
inline const std::string kReply40 = "V,HV40-0042,1.2,3.4.1\r";

// One write to the port: port number, text, virtual time in ms.
struct W {
  int port;
  std::string text;
  std::int64_t atMs;
  bool operator==(const W&) const = default;
};
void PrintTo(const W& w, std::ostream* os);

// Stands in for the input side; does nothing until a test gives it something to do.
class StandInReceiver : public core::ReceiveSink {
 public:
  void Comm1_OnComm() override {
    if (onComm) onComm();
  }
  std::function<void()> onComm;
};

// Keeps the save modes the link sets back.
struct SaveModeLog : core::SaveModeSwitch {
  explicit SaveModeLog(std::vector<int>& modes) : modes(modes) {}
  void mnuRecSaveMode_Click(int index) override { modes.push_back(index); }
  std::vector<int>& modes;
};

class LinkTest : public ::testing::Test {
 protected:
  LinkTest();

  // A meter of `reply` on port `number`: answers "V" with the reply. Other present ports stay
  // silent, as a port with some other device on it would.
  void Meter_On(int number, std::string reply = kReply40);
  // Writes as (port, text, ms after `fromMs`), the form the tables are written in.
  std::vector<W> Writes_Since(std::int64_t fromMs = 0) const;
  std::string Port_Menu() const;  // the visible port menu captions, "|"-joined
  // The event loop while the link is busy: each pass lets 1 ms go by (the link's timer fires
  // when due) and then runs the hook, where a test clicks or closes.
  void Run();
  // Check_Version run to its end: whether a meter was found and started.
  bool Probe();
  // Connection > Connect, run to its end.
  void Connect();

  core::VirtualClock clock;
  doubles::FakeEventPump events{clock};  // the event loop, pass by pass
  doubles::ScriptedSerialPort port{clock};
  core::FormModel form;
  doubles::ScriptedDialogs dialogs;
  FakeSplash splash;
  engine::MeterState state;
  settings::SettingsStore store;
  device::DeviceInfo info;
  ModeLineDisplay display;
  device::Link_Mode mode{store, display};
  std::vector<int> saveModes;
  SaveModeLog saveModeLog{saveModes};
  StandInReceiver receiver;
  device::Device_Link link;
};

}  // namespace device_test
