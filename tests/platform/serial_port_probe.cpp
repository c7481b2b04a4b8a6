// Lists ports through the real serial adapter and the device link, printing what each open
// gave and the note the "No Hardware Detected" box would carry; with a port number after the
// list, probes that port as the start-up does and prints the result and every message box.
// Run as another user to see permission faults (the tests run as root, for whom every open
// succeeds).
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "core/form_model.h"
#include "core/main_form.h"
#include "device/device_link.h"
#include "doubles/scripted_dialogs.h"
#include "engine/headless_display.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_timers.h"

namespace {

class NoSplash : public core::Splash {
 public:
  void Show() override {}
  void Set_Info(const char*) override {}
  void Unload() override {}
};

const char* Error_Name(core::PortError e) {
  switch (e) {
    case core::PortError::None:
      return "None";
    case core::PortError::NoDevice:
      return "NoDevice";
    case core::PortError::PermissionDenied:
      return "PermissionDenied";
    case core::PortError::Busy:
      return "Busy";
    case core::PortError::Other:
      return "Other";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: serial_port_probe PORTS-LIST [PORT-TO-PROBE]\n");
    return 2;
  }
  platform::Port_Table table;
  std::string error;
  if (!table.Apply_Ports_Option(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  platform::Qt_Serial_Port port(table);
  for (int n = 1; n <= 16; ++n) {
    if (table.Path(n).empty()) continue;
    port.Set_CommPort(n);
    const bool ok = port.Open();
    std::printf("Comm%d %s\n", n, ok ? "None" : Error_Name(port.Last_Error()));
    port.Close();
  }

  platform::Qt_Clock clock;
  platform::Qt_Timers timers;
  core::FormModel form;
  core::Build_Main_Form(form);
  doubles::ScriptedDialogs dialogs;
  NoSplash splash;
  engine::MeterState state;
  settings::SettingsStore store;
  device::DeviceInfo info;
  engine::Headless_Display display;
  device::Link_Mode mode(store, display);
  device::Device_Link link({port, clock, timers, form, dialogs, splash, state, store, info, mode,
                            nullptr, "Version 1.0.3"});
  link.Init_Ports();
  for (int n = 1; n <= 16; ++n) {
    if (!table.Path(n).empty())
      std::printf("PortPresent[%d] %d\n", n, info.PortPresent[static_cast<std::size_t>(n)] ? 1 : 0);
  }
  std::printf("%s\n", link.Unusable_Ports_Note().c_str());
  if (argc == 3) {
    store.session.CommPortNumber = static_cast<std::int16_t>(std::atoi(argv[2]));
    int found = -1;
    link.Check_Version([&found](bool ok) { found = ok ? 1 : 0; });
    while (found < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("Check_Version %d\n", found);
    for (const auto& m : dialogs.messages) std::printf("box: %s\n", m.text.c_str());
    std::printf("open %d\n", port.PortOpen() ? 1 : 0);
  }
  return 0;
}
