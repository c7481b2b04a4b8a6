#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_form.h"
#include "display/layout.h"
#include "display/recording_panel_layout.h"
#include "layout_rig.h"

namespace {

using core::WindowState;
using layout_test::LayoutRig;

// A rectangle in the window's client area, twips.
struct Box {
  std::string name;
  double left, top, width, height;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

constexpr double kSlack = 1e-6;

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.Right() - kSlack && b.left < a.Right() - kSlack &&
         a.top < b.Bottom() - kSlack && b.top < a.Bottom() - kSlack;
}

// The window's controls that must stay whole and reachable, where the layout put them: the
// recording panel's, the BD box, Exit and the Freeze box beside them.
struct Placed {
  std::vector<Box> row;  // the recording panel's controls
  Box bd, exit, freeze;
};

Placed Where(LayoutRig& rig) {
  const core::Control& p = rig.Get("picMeterPanel");
  const core::Control& frame = rig.Get("fraRecord");
  const double unit = p.width / 2000;  // twips per panel unit
  auto onPanel = [&](const char* name, double width, double height) {
    const core::Control& c = rig.Get(name);
    return Box{name, p.left + (c.left + 1000) * unit, (1200 - c.top) * unit, width, height};
  };
  Placed placed;
  for (const core::Control& c : rig.form.Controls()) {
    if (c.parent != "fraRecord" || c.kind == core::ControlKind::Picture) continue;
    placed.row.push_back({c.name, frame.left + c.left, frame.top + c.top, c.width, c.height});
  }
  const core::Control& bd = rig.Get("picBD");
  placed.bd = onPanel("picBD", bd.width * unit, bd.height * unit);
  const core::Control& freeze = rig.Get("chkFreeze");
  placed.freeze = onPanel("chkFreeze", freeze.width, freeze.height);
  const core::Control& exit = rig.Get("cmdExit");
  placed.exit = {"cmdExit", exit.left, exit.top, exit.width, exit.height};
  return placed;
}

// Screens as their users have them, at 100, 150 and 200 % (the toolkit's pixels then stand for
// that many of the screen's), framed by a window manager or bare; the window as stored or
// maximised; with and without the graph. Every control of the recording panel, the BD box and
// Exit lie inside the window and clear of each other, each no smaller for its font than the
// design has it; a frame wider than the design has its controls spread across it.
TEST(WindowLayout, EveryControlStaysWholeAndInsideOnEveryScreen) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{1024, 600},  {1280, 720},  {1366, 768},
                            {1920, 1080}, {2560, 1440}, {3840, 2160}};
  struct Frame {
    const char* what;
    int captionPx, frameHPx, frameWPx;
  };
  const Frame frames[] = {{"framed", 23, 3, 4}, {"bare", 0, 0, 0}};
  const double designExit = 150 * display::Window_Layout::kDesignPanelWidth / 2000;
  for (const Screen screen : screens) {
    for (double scale : {1.0, 1.5, 2.0}) {
      for (const Frame frame : frames) {
        for (WindowState state : {WindowState::Normal, WindowState::Maximised}) {
          for (int graphStep : {0, 5}) {
            const double areaWidth = screen.width / scale * 15;
            const double areaHeight = screen.height / scale * 15;
            const std::string where = std::to_string(screen.width) + "x" +
                                      std::to_string(screen.height) + " at " +
                                      std::to_string(scale) + ", " + frame.what +
                                      (state == WindowState::Normal ? ", normal" : ", maximised") +
                                      ", graph " + std::to_string(graphStep);
            SCOPED_TRACE(where);
            LayoutRig rig;
            rig.window.captionPx = frame.captionPx;
            rig.window.frameHPx = frame.frameHPx;
            rig.window.frameWPx = frame.frameWPx;
            rig.layout.Measure_Window_Borders();
            const bool normal = state == WindowState::Normal;
            // A normal window starts at the size new settings store.
            rig.Start_As(state, normal ? 17460 : areaWidth, normal ? 10875 : areaHeight, areaWidth,
                         areaHeight, graphStep, true);
            rig.layout.Form_Resize();
            rig.layout.Fit_Window_To_Work_Area();

            EXPECT_LE(rig.window.width, areaWidth + kSlack);
            EXPECT_LE(rig.window.height, areaHeight + kSlack);
            const Box client{"client", 0, 0, rig.window.width - rig.layout.NonClientWidth(),
                             rig.window.height - rig.layout.NonClientHeight()};
            const Placed placed = Where(rig);
            std::vector<Box> whole = placed.row;
            whole.push_back(placed.bd);
            whole.push_back(placed.exit);
            for (const Box& b : whole) {
              EXPECT_GE(b.left, -kSlack) << b.name;
              EXPECT_GE(b.top, -kSlack) << b.name;
              EXPECT_LE(b.Right(), client.Right() + kSlack) << b.name;
              EXPECT_LE(b.Bottom(), client.Bottom() + kSlack) << b.name;
            }
            for (std::size_t i = 0; i < placed.row.size(); ++i) {
              const Box& a = placed.row[i];
              const core::DesignRect design = core::Design_Rect(a.name);
              const double shrink = rig.Get(a.name.c_str()).scale;
              EXPECT_GE(a.width, design.width * shrink - kSlack) << a.name;
              EXPECT_GE(a.height, design.height * shrink - kSlack) << a.name;
              for (std::size_t j = i + 1; j < placed.row.size(); ++j) {
                const Box& b = placed.row[j];
                // These two share a place: one of them shows at a time.
                if (a.name == "chkOveride" && b.name == "lblRecordMode") continue;
                EXPECT_FALSE(Overlap(a, b)) << a.name << " over " << b.name;
              }
            }
            EXPECT_FALSE(Overlap(placed.bd, placed.exit));
            EXPECT_FALSE(Overlap(placed.bd, placed.freeze));
            EXPECT_FALSE(Overlap(placed.exit, placed.freeze));
            EXPECT_GE(placed.exit.width, designExit * rig.Get("cmdExit").scale - kSlack);

            // Spread: neither end of the row leaves much of the frame empty.
            const core::Control& recording = rig.Get("fraRecord");
            double first = recording.width, last = 0;
            for (const Box& b : placed.row) {
              first = std::min(first, b.left - recording.left);
              last = std::max(last, b.Right() - recording.left);
            }
            EXPECT_LE(first, 0.1 * recording.width);
            EXPECT_LE(recording.width - last, 0.1 * recording.width);
          }
        }
      }
    }
  }
}

// At the width it was designed for the row is the design; wider, it spreads, and controls that
// share a left edge in the design (the file name over LOAD, "Overide" over REC) still do.
TEST(RecordingPanelLayout, SpreadsAcrossAWideFrameKeepingItsAlignments) {
  const char* const names[] = {"lblPlayTime",   "cmdLoad",     "lblLoadedFile", "cmdSave",
                               "cmdPlay",       "cmdStop",     "cmdRecord",     "chkOveride",
                               "lblRecordMode", "lblTagNumber"};
  std::vector<display::RowControl> row;
  for (const char* name : names)
    row.push_back({core::Design_Rect(name), std::string(name) == "lblLoadedFile"});
  auto at = [&](const std::vector<core::DesignRect>& placed, const char* name) {
    const auto it = std::find_if(std::begin(names), std::end(names),
                                 [&](const char* n) { return std::string(n) == name; });
    return placed[static_cast<std::size_t>(it - std::begin(names))];
  };

  for (double scale : {1.0, 0.6}) {
    const auto placed =
        display::Arrange_Recording_Panel(row, display::kRecordingDesignWidth * scale, scale);
    for (std::size_t i = 0; i < row.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_DOUBLE_EQ(placed[i].left, row[i].design.left * scale);
      EXPECT_DOUBLE_EQ(placed[i].top, row[i].design.top * scale);
      EXPECT_DOUBLE_EQ(placed[i].width, row[i].design.width * scale);
      EXPECT_DOUBLE_EQ(placed[i].height, row[i].design.height * scale);
    }
  }
  for (double width : {9000.0, 16000.0, 40000.0}) {
    SCOPED_TRACE(width);
    const auto placed = display::Arrange_Recording_Panel(row, width, 1);
    EXPECT_DOUBLE_EQ(at(placed, "lblLoadedFile").left, at(placed, "cmdLoad").left);
    EXPECT_DOUBLE_EQ(at(placed, "chkOveride").left, at(placed, "cmdRecord").left);
    // The buttons widen, but no more than half again; the file's name takes its whole share.
    const double spread = width / display::kRecordingDesignWidth;
    EXPECT_DOUBLE_EQ(at(placed, "cmdPlay").width, 1095 * std::min(spread, 1.5));
    EXPECT_DOUBLE_EQ(at(placed, "lblLoadedFile").width, 3615 * spread);
    const double left = at(placed, "lblPlayTime").left;
    const double right = at(placed, "lblTagNumber").left + at(placed, "lblTagNumber").width;
    EXPECT_NEAR((width - right) - left, 65, 1e-6) << "as even as the design's margins";
  }
}

}  // namespace
