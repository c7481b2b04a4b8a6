#pragma once

#include <memory>
#include <string>

#include "platform/port_table.h"

namespace app {

class Main_Window;
class Main_Form_Window;

// The whole program: builds every object, hands each its collaborators, and wires the Qt
// windows to the headless main window in one place.
class Application {
 public:
  Application(std::string appFolder, platform::Port_Table ports);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the splash and starts the load, which goes on in the event loop and shows the main
  // window at its end. False when the program has already closed.
  bool Start();
  // Start, then the event loop until the shutdown has run.
  int Run();

  // A file handed over by a second start ("" for none): loaded when the window is free, and the
  // window comes to the front.
  void Open_Handed_File(const std::string& path);

  Main_Window& Window();
  Main_Form_Window& Main_Widget();
  struct Parts;
  Parts& Objects() { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
