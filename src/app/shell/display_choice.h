#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What decides where the toolkit shows its windows: the command line's -platform and the
// environment (null when unset).
struct DisplaySettings {
  const char* platformOption = nullptr;  // -platform NAME
  const char* qpaPlatform = nullptr;     // $QT_QPA_PLATFORM
  const char* display = nullptr;         // $DISPLAY
  const char* waylandDisplay = nullptr;  // $WAYLAND_DISPLAY
  const char* waylandSocket = nullptr;   // $WAYLAND_SOCKET: a connection handed over
  const char* sessionType = nullptr;     // $XDG_SESSION_TYPE
  const char* runtimeDir = nullptr;      // $XDG_RUNTIME_DIR
};

// How each kind of display is asked whether it is there.
struct DisplayProbes {
  std::function<bool(const char* display)> xAnswers;
  std::function<bool(const std::string& socketPath)> waylandAnswers;
  std::function<bool(const std::string& plugin)>
      waylandPluginInstalled;  // "wayland", "wayland-egl"
};

// The platform plugins the toolkit tries, in its order, lower case and without arguments
// ("xcb:foo" is "xcb"): the command line's choice, else $QT_QPA_PLATFORM's list, else Wayland
// first when a Wayland session shows, then X.
std::vector<std::string> Platforms_To_Try(const DisplaySettings& settings);

// The -platform value in the arguments, as the toolkit reads it ("-platform NAME" or
// "--platform NAME"); null when none.
const char* Platform_Option(int argc, char** argv);

// The settings of this process: its arguments (argv[0] the program) and its environment.
DisplaySettings Display_Settings_Of_Process(int argc, char** argv);

// Why the program cannot show its windows, in one line; nullopt when one of the platforms it
// will try is usable. The toolkit would abort the program instead. The platforms are asked
// in the toolkit's order and the asking stops at the first that answers, so an X display is
// not asked for when a Wayland one will do. A platform this check knows nothing of (offscreen,
// vnc, ...) is left to the toolkit.
std::optional<std::string> Display_Problem(const DisplaySettings& settings,
                                           const DisplayProbes& probes);

}  // namespace app
