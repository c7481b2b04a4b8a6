/*
 * Checks how the display for the program's windows is chosen, with no real X server or Wayland
 * compositor involved. A table of settings goes through Display_Problem together with probes that
 * give canned answers and log each question. Both the resulting message and the exact sequence of
 * questions are compared, so an extra or reordered probe fails a case even if the message is
 * right. A second table checks how Platform_Option picks the platform's name out of an argument
 * list.
 */
#include "app/shell/display_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What is there to answer, and what the check asked, in order ("x :0", "wl /run/w", "plugin
// wayland").
struct World {
  // These three are the canned answers. World is filled by position, so their order here must
  // match the braces in the loop below.
  bool xAnswers = false;
  bool waylandAnswers = false;
  bool plugin = true;
  std::vector<std::string> asked;

  // The three lambdas hold a pointer to this World, so it must stay in place and outlive the
  // probes it returns.
  app::DisplayProbes Probes() {
    return {[this](const char* d) {
              asked.push_back("x " + std::string(d));
              return xAnswers;
            },
            [this](const std::string& path) {
              asked.push_back("wl " + path);
              return waylandAnswers;
            },
            [this](const std::string& name) {
              asked.push_back("plugin " + name);
              return plugin;
            }};
  }
};

// A platform that fails adds its reason and the next one is tried; the reasons are joined with ";
// " in the order tried. One that answers ends the search with no problem.
TEST(DisplayChoice, ThePlatformsAreAskedInTheToolkitsOrder) {
  using S = app::DisplaySettings;
  struct Case {
    const char* what;
    S settings;
    // Answers stay true in some cases that must fail: with nothing set X would answer, yet the
    // problem remains because it may not be asked.
    bool x, wayland, plugin;
    // Empty when a display was found.
    std::optional<std::string> problem;  // after "cannot open a display: "
    std::vector<std::string> asked;
  };
  const char* run = "/run/user/7";
  // Trace of "Wayland-EGL:x=1;xcb": it splits at the semicolon, the part after the colon is
  // dropped and the name is lowered, so plugin wayland-egl is asked first. No Wayland name is set,
  // so wayland-0 in the runtime folder is tried; it is silent, and xcb then finds :0. A missing
  // plugin or runtime folder ends the Wayland attempt before any socket is asked.
  const Case cases[] = {
      {"nothing set", S{}, true, true, true, "DISPLAY is not set", {}},
      {"an empty DISPLAY is none", S{.display = ""}, true, true, true, "DISPLAY is not set", {}},
      {"X answers", S{.display = ":0"}, true, false, true, std::nullopt, {"x :0"}},
      {"X silent",
       S{.display = ":77"},
       false,
       false,
       true,
       "the X display :77 does not answer",
       {"x :77"}},
      // Wayland first: X is not asked (nor held) when Wayland will do.
      {"Wayland answers",
       S{.display = ":0", .waylandDisplay = "wayland-1", .runtimeDir = run},
       true,
       true,
       true,
       std::nullopt,
       {"plugin wayland", "wl /run/user/7/wayland-1"}},
      {"Wayland silent, X takes over",
       S{.display = ":0", .waylandDisplay = "wayland-1", .runtimeDir = run},
       true,
       false,
       true,
       std::nullopt,
       {"plugin wayland", "wl /run/user/7/wayland-1", "x :0"}},
      {"Wayland silent, no X",
       S{.waylandDisplay = "wayland-1", .runtimeDir = run},
       true,
       false,
       true,
       "the Wayland display wayland-1 (/run/user/7/wayland-1) does not answer; DISPLAY is not set",
       {"plugin wayland", "wl /run/user/7/wayland-1"}},
      {"no plugin, no X",
       S{.waylandDisplay = "wayland-1", .runtimeDir = run},
       true,
       true,
       false,
       "the Qt Wayland platform plugin is not installed (package qt6-wayland); DISPLAY is not set",
       {"plugin wayland"}},
      {"a Wayland session without WAYLAND_DISPLAY",
       S{.sessionType = "wayland", .runtimeDir = run},
       true,
       true,
       true,
       std::nullopt,
       {"plugin wayland", "wl /run/user/7/wayland-0"}},
      {"an absolute socket needs no runtime folder",
       S{.waylandDisplay = "/tmp/w/sock"},
       true,
       false,
       true,
       "the Wayland display /tmp/w/sock does not answer; DISPLAY is not set",
       {"plugin wayland", "wl /tmp/w/sock"}},
      {"a name without a runtime folder",
       S{.waylandDisplay = "wayland-1"},
       true,
       true,
       true,
       "XDG_RUNTIME_DIR is not set, where the Wayland display wayland-1 would be; DISPLAY is "
       "not set",
       {"plugin wayland"}},
      {"a connection handed over is taken as it is",
       S{.waylandDisplay = "wayland-1", .waylandSocket = "5"},
       true,
       false,
       true,
       std::nullopt,
       {"plugin wayland"}},
      // Named platforms: no fallback the toolkit would not make.
      {"QT_QPA_PLATFORM=wayland, X there",
       S{.qpaPlatform = "wayland", .display = ":0", .waylandDisplay = "w", .runtimeDir = run},
       true,
       false,
       true,
       "the Wayland display w (/run/user/7/w) does not answer",
       {"plugin wayland", "wl /run/user/7/w"}},
      {"QT_QPA_PLATFORM=xcb, Wayland there",
       S{.qpaPlatform = "xcb", .waylandDisplay = "w", .runtimeDir = run},
       true,
       true,
       true,
       "DISPLAY is not set",
       {}},
      {"a list with arguments, in any case",
       S{.qpaPlatform = "Wayland-EGL:x=1;xcb", .display = ":0", .runtimeDir = run},
       true,
       false,
       true,
       std::nullopt,
       {"plugin wayland-egl", "wl /run/user/7/wayland-0", "x :0"}},
      {"-platform wins over QT_QPA_PLATFORM",
       S{.platformOption = "xcb", .qpaPlatform = "wayland", .display = ":1"},
       true,
       true,
       true,
       std::nullopt,
       {"x :1"}},
      {"a platform of no display",
       S{.qpaPlatform = "offscreen"},
       false,
       false,
       false,
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    // A fresh World for each case, so its log starts empty.
    World world{c.x, c.wayland, c.plugin, {}};
    const auto problem = app::Display_Problem(c.settings, world.Probes());
    // The common prefix is added only where a problem is expected; otherwise the empty optional
    // itself is compared.
    EXPECT_EQ(problem, c.problem ? "cannot open a display: " + *c.problem : c.problem) << c.what;
    EXPECT_EQ(world.asked, c.asked) << c.what;
  }
}

TEST(DisplayChoice, ThePlatformOptionIsReadAsTheToolkitReadsIt) {
  const struct {
    std::vector<const char*> args;
    // Null when no platform is to be found.
    const char* platform;
  } cases[] = {
      {{"prog"}, nullptr},
      {{"prog", "-platform", "wayland"}, "wayland"},
      {{"prog", "--platform", "xcb", "--app-dir", "d"}, "xcb"},
      {{"prog", "-platform", "xcb", "-platform", "offscreen"}, "offscreen"},  // the last one
      {{"prog", "-platform"}, nullptr},                                       // no value
      {{"prog", "--app-dir", "-platform"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    // The cast only fits main's argument type. These are string literals, so the callee may read
    // but not write them.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    // The array has no closing null pointer, unlike main's; the count alone marks its end.
    const char* got = app::Platform_Option(static_cast<int>(argv.size()), argv.data());
    // "-" stands for null on both sides, since a std::string cannot be made from a null pointer.
    EXPECT_EQ(got ? std::string(got) : "-", c.platform ? std::string(c.platform) : "-")
        << c.args.size();
  }
}

}  // namespace
