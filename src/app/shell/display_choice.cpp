/*
 * Finds out, before any window is made, whether one of the platforms the toolkit would try can be
 * used. The settings are gathered from arguments and environment, turned into an ordered list of
 * plugin names, and each name is checked through the caller's probes until one has no problem.
 * Only when all fail are their reasons joined into one line.
 */
#include "app/shell/display_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace app {
namespace {

bool Filled(const char* v) {
  return v != nullptr && *v != '\0';
}

std::vector<std::string> Split_Platform_List(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    // Without a semicolon find gives npos, and min turns that into the whole rest; the second min
    // keeps remove_prefix within the view. "Wayland;xcb:foo" becomes "wayland", then "xcb".
    const std::size_t semicolon = std::min(list.find(';'), list.size());
    std::string_view entry = list.substr(0, semicolon);
    list.remove_prefix(std::min(semicolon + 1, list.size()));
    entry = entry.substr(0, entry.find(':'));  // the plugin's arguments follow a colon
    if (entry.empty()) continue;
    std::string name(entry);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.push_back(std::move(name));
  }
  return names;
}

// Why a Wayland display cannot be reached, or nullopt when it answers; where the client
// library looks: a connection handed over, an absolute name, else a name in the runtime folder.
std::optional<std::string> Wayland_Problem(const std::string& plugin, const DisplaySettings& s,
                                           const DisplayProbes& probes) {
  // Comes before the socket tests, since without the plugin even a connection handed over is of no
  // use.
  if (!probes.waylandPluginInstalled(plugin)) {
    return "the Qt Wayland platform plugin is not installed (package qt6-wayland)";
  }
  if (Filled(s.waylandSocket)) return std::nullopt;
  // Only an unset variable means wayland-0; an empty one is taken as it stands. With "wayland-1"
  // and the runtime folder /run/user/1000 the path is /run/user/1000/wayland-1.
  const std::string name = s.waylandDisplay != nullptr ? s.waylandDisplay : "wayland-0";
  std::string path = name;
  if (!name.starts_with('/')) {
    if (!Filled(s.runtimeDir)) {
      return "XDG_RUNTIME_DIR is not set, where the Wayland display " + name + " would be";
    }
    path = std::string(s.runtimeDir) + "/" + name;
  }
  if (probes.waylandAnswers(path)) return std::nullopt;
  return "the Wayland display " + (path == name ? name : name + " (" + path + ")") +
         " does not answer";
}

}  // namespace

std::vector<std::string> Platforms_To_Try(const DisplaySettings& s) {
  if (Filled(s.platformOption)) return Split_Platform_List(s.platformOption);
  if (Filled(s.qpaPlatform)) return Split_Platform_List(s.qpaPlatform);
  // The toolkit's own order: X when DISPLAY is set (even empty), Wayland before it in a Wayland
  // session, and X last in any case.
  std::vector<std::string> names;
  // Tests for null, not with Filled: an empty WAYLAND_DISPLAY still puts Wayland first.
  if (s.waylandDisplay != nullptr ||
      (s.sessionType != nullptr && std::strcmp(s.sessionType, "wayland") == 0)) {
    names.emplace_back("wayland");
  }
  names.emplace_back("xcb");
  return names;
}

const char* Platform_Option(int argc, char** argv) {
  const char* value = nullptr;
  // A -platform at the very end has no value and is passed over. When the option is repeated, the
  // last one wins.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      value = argv[++i];
    }
  }
  return value;
}

DisplaySettings Display_Settings_Of_Process(int argc, char** argv) {
  // The values go by position and are all const char*, so a swap against the field order of
  // DisplaySettings would still compile. The strings are borrowed from argv and the environment;
  // changing the environment may invalidate them.
  return {Platform_Option(argc, argv),   std::getenv("QT_QPA_PLATFORM"),
          std::getenv("DISPLAY"),        std::getenv("WAYLAND_DISPLAY"),
          std::getenv("WAYLAND_SOCKET"), std::getenv("XDG_SESSION_TYPE"),
          std::getenv("XDG_RUNTIME_DIR")};
}

std::optional<std::string> Display_Problem(const DisplaySettings& s, const DisplayProbes& probes) {
  std::vector<std::string> reasons;
  for (const std::string& name : Platforms_To_Try(s)) {
    std::optional<std::string> problem;
    if (name.starts_with("xcb")) {
      if (!Filled(s.display)) {
        problem = "DISPLAY is not set";
      } else if (!probes.xAnswers(s.display)) {
        problem = "the X display " + std::string(s.display) + " does not answer";
      }
    } else if (name.starts_with("wayland")) {
      problem = Wayland_Problem(name, s, probes);
    }
    // A name that is neither xcb nor wayland got no problem above, so it counts as usable and ends
    // the search.
    if (!problem) return std::nullopt;
    // Related plugins can fail alike, as in "wayland;wayland-egl" with one silent socket; the
    // reason is then told once.
    if (std::find(reasons.begin(), reasons.end(), *problem) == reasons.end()) {
      reasons.push_back(std::move(*problem));
    }
  }
  if (reasons.empty()) return std::nullopt;  // no platform named: the toolkit says so itself
  std::string text = "cannot open a display: " + reasons.front();
  for (std::size_t i = 1; i < reasons.size(); ++i) text += "; " + reasons[i];
  return text;
}

}  // namespace app
