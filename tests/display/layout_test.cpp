#include "display/layout.h"

#include <gtest/gtest.h>

#include "layout_rig.h"

namespace {

using core::WindowState;
using layout_test::LayoutRig;

TEST(WindowLayout, MeasuresTheBordersInTwips) {
  LayoutRig rig;
  // At 15 twips per pixel the borders take 49 pixels of height, 735 twips, and 8 pixels of width,
  // 120 twips. The expected sizes in the tests below rest on these two values.
  EXPECT_FLOAT_EQ(rig.layout.NonClientHeight(), 15 * (23 + 20 + 2 * 3));
  EXPECT_FLOAT_EQ(rig.layout.NonClientWidth(), 15 * 2 * 4);
}

struct LayoutCase {
  const char* what;
  WindowState state;
  double width, height;  // window before the pass
  double screenWidth, workArea;
  // Graph height in fifths of the panel's height, so step 5 makes the graph as high as the panel.
  int graphStep;  // 0: graph hidden
  bool recording;
  // Expected
  double panelLeft, panelWidth, panelHeight;
  // The window size after the pass. In the normal state a width of 16120 leaves 16000 for the
  // panel, whose height is 16000 / 1.6 = 10000, and the window becomes 10000 + 735 high. A width
  // under 8000 is raised to 8000 first.
  double windowWidth, windowHeight;
};

// NonClientHeight 735, NonClientWidth 120 throughout: a maximised window's panel is centred in
// its client width, the window's less 120.
const LayoutCase kCases[] = {
    {"normal, graph and recording hidden", WindowState::Normal, 16120, 5000, 28800, 30000, 0, false,
     0, 16000, 10000, 16120, 10735},
    {"normal, graph as high as the panel", WindowState::Normal, 16120, 5000, 28800, 30000, 5, false,
     0, 16000, 10000, 16120, 20735},
    {"normal, narrower than the minimum", WindowState::Normal, 5000, 5000, 28800, 30000, 0, false,
     0, 7880, 4925, 8000, 5660},
    {"normal, work area too low for the stack and the position bar", WindowState::Normal, 16120,
     5000, 28800, 9000, 0, true, 0, 11280, 7050, 11400, 9000},
    {"maximised on a wide screen: centred", WindowState::Maximised, 28800, 16000, 28800, 16000, 0,
     false, 2128, 24424, 15265, 28800, 16000},
    {"maximised on a narrow screen: full width from the left", WindowState::Maximised, 12000, 16000,
     12000, 16000, 0, false, 0, 11880, 7425, 12000, 16000},
    {"maximised with graph and recording", WindowState::Maximised, 28800, 16000, 28800, 16000, 5,
     true, 8720, 11240, 7025, 28800, 16000},
    // Without a window manager a maximised window keeps its size: centred within it.
    {"maximised, the window narrower than the screen", WindowState::Maximised, 20120, 10735, 28800,
     16000, 0, false, 2000, 16000, 10000, 20120, 10735},
};

TEST(WindowLayout, StacksThePanelGraphAndRecordingPanel) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.what);
    LayoutRig rig;
    rig.Start_As(c.state, c.width, c.height, c.screenWidth, c.workArea, c.graphStep, c.recording);

    rig.layout.Form_Resize();

    const core::Control& p = rig.Get("picMeterPanel");
    const double k = 1 + c.graphStep / 5.0;
    EXPECT_DOUBLE_EQ(p.width, c.panelWidth);
    EXPECT_DOUBLE_EQ(p.height, c.panelHeight);
    EXPECT_DOUBLE_EQ(p.width, 1.6 * p.height);
    EXPECT_DOUBLE_EQ(p.left, c.panelLeft);
    EXPECT_DOUBLE_EQ(p.top, 0);
    EXPECT_DOUBLE_EQ(rig.window.width, c.windowWidth);
    EXPECT_DOUBLE_EQ(rig.window.height, c.windowHeight);

    const core::Control& g = rig.Get("picGraph");
    EXPECT_DOUBLE_EQ(g.top, p.height);
    EXPECT_DOUBLE_EQ(g.height, p.height * c.graphStep / 5);
    EXPECT_DOUBLE_EQ(g.left, p.left);
    const core::Control& frame = rig.Get("fraRecord");
    EXPECT_DOUBLE_EQ(frame.top, k * p.height);
    EXPECT_DOUBLE_EQ(frame.left, p.left);
    EXPECT_DOUBLE_EQ(frame.width, p.width);
    EXPECT_DOUBLE_EQ(rig.Get("picFilePosition").width, p.width - 400);
    const core::Control& exit = rig.Get("cmdExit");
    EXPECT_DOUBLE_EQ(exit.left + exit.width, p.left + p.width);
    EXPECT_DOUBLE_EQ(exit.top + exit.height, p.height);
    EXPECT_DOUBLE_EQ(exit.width, exit.height);

    // One pass, even though the window answered every size it was given with a resize.
    EXPECT_EQ(rig.draws, 1);
    EXPECT_EQ(rig.graphInits, 1);
    EXPECT_EQ(rig.panelPxWidth, core::Round_Half_Even(p.width / 15));
  }
}

// A screen too low for the stack (a small laptop at 150 %): the graph gives up height first,
// down to none, so that the panel and the recording panel keep the minimum width; only a screen
// lower still narrows the window below it, and everything on and under the panel with it.
TEST(WindowLayout, TooLowForTheStackTheGraphYieldsBeforeTheMinimumWidth) {
  struct Case {
    const char* what;
    WindowState state;
    double width, height, workArea;
    double panelLeft, panelHeight, graphHeight, frameHeight, windowWidth, windowHeight;
  };
  const Case cases[] = {
      {"normal: a strip of graph left", WindowState::Normal, 16120, 5000, 7000, 0, 4925, 125, 1215,
       8000, 7000},
      {"normal: room for the panel alone", WindowState::Normal, 16120, 5000, 6875, 0, 4925, 0, 1215,
       8000, 6875},
      // The panel at 0.8 of the design's smallest, and the recording panel 0.8 as high.
      {"normal: lower still, the stack shrinks as one", WindowState::Normal, 16120, 5000, 5647, 0,
       3940, 0, 972, 6304 + 120, 5647},
      {"maximised on a low screen", WindowState::Maximised, 12000, 7000, 7000, 2000, 4925, 125,
       1215, 12000, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutRig rig;
    rig.Start_As(c.state, c.width, c.height, 28800, c.workArea, 5, true);

    rig.layout.Form_Resize();

    const core::Control& p = rig.Get("picMeterPanel");
    EXPECT_DOUBLE_EQ(p.height, c.panelHeight);
    EXPECT_DOUBLE_EQ(p.width, 1.6 * c.panelHeight);
    EXPECT_DOUBLE_EQ(p.left, c.panelLeft);
    EXPECT_DOUBLE_EQ(rig.Get("picGraph").height, c.graphHeight);
    const core::Control& frame = rig.Get("fraRecord");
    EXPECT_DOUBLE_EQ(frame.top, p.height + c.graphHeight);
    EXPECT_DOUBLE_EQ(frame.width, p.width);
    EXPECT_DOUBLE_EQ(frame.height, c.frameHeight);
    EXPECT_DOUBLE_EQ(rig.window.width, c.windowWidth);
    EXPECT_DOUBLE_EQ(rig.window.height, c.windowHeight);
  }
}

// From the minimum width up, at 96 and 192 dpi: the Exit button stays in the panel's corner and
// never reaches over the BD box; it keeps its full size once the panel has room for it.
TEST(WindowLayout, ExitButtonKeepsClearOfTheBdBox) {
  // There are 1440 twips to an inch, so 15 per pixel is 96 dpi and 7.5 is 192 dpi.
  for (double tpp : {15.0, 7.5}) {
    for (double width = 8000; width <= 30000; width += 250) {
      LayoutRig rig;
      rig.window.tppX = rig.window.tppY = tpp;
      // The rig measured its borders at its first scale, so they must be taken again at this one.
      rig.layout.Measure_Window_Borders();
      rig.window.width = width;
      rig.layout.Form_Resize();
      const core::Control& p = rig.Get("picMeterPanel");
      const core::Control& exit = rig.Get("cmdExit");
      const double unit = p.width / 2000;  // twips per panel unit
      // The BD box starts at 700 on a scale that begins at -1000, which is 1700 units from the
      // panel's left edge.
      const double bdLeft = p.left + (700 + 1000) * unit;
      const double bdRight = bdLeft + 200 * unit;
      // The scale runs down from 1200 and the box's lower edge is at 200 - 100 = 100, so it lies
      // 1100 units below the panel's top. Units are equally long both ways, because 2000 / 1250 is
      // the panel's ratio of 1.6.
      const double bdBottom = (1200 - 100) * unit;
      const std::string where = std::to_string(tpp) + " " + std::to_string(width);
      EXPECT_DOUBLE_EQ(exit.left + exit.width, p.left + p.width) << where;
      EXPECT_DOUBLE_EQ(exit.top + exit.height, p.height) << where;
      // Clear of the box means wholly below it or wholly to its right. The small allowance is for
      // rounding when the button touches the box's lower edge.
      EXPECT_TRUE(exit.top >= bdBottom - 1e-9 || exit.left >= bdRight) << where;
      EXPECT_LT(bdLeft, exit.left + exit.width) << where;
      // The strip below the box is 1250 - 1100 = 150 units high. The button fills it until it
      // reaches 855 twips, at 5.7 twips per unit or a panel 11400 wide, and grows no further.
      const double room = 150 * unit;
      EXPECT_DOUBLE_EQ(exit.width, room >= 855 ? 855 : room) << where;
    }
  }
}

TEST(WindowLayout, FitsAWindowIntoTheWorkArea) {
  const core::WorkArea area{0, 400, 19200, 14000};  // a panel 400 twips high at the top
  struct Case {
    const char* what;
    double left, top, width, height;
    double fittedLeft, fittedTop;
  };
  const Case cases[] = {
      {"inside: unchanged", 1000, 1000, 8000, 6000, 1000, 1000},
      {"over the bottom edge: moved up", 1000, 12000, 8000, 6000, 1000, 8400},
      {"over the left edge: moved right", -3000, 1000, 8000, 6000, 0, 1000},
      {"above the work area: moved down", 1000, 0, 8000, 6000, 1000, 400},
      {"over the right and bottom edges", 15000, 15000, 8000, 6000, 11200, 8400},
      {"higher than the area: its top at the area's", 1000, 3000, 8000, 20000, 1000, 400},
      {"wider than the area: its left at the area's", 500, 1000, 25000, 6000, 0, 1000},
  };
  for (const Case& c : cases) {
    const display::WindowPlace p =
        display::Fit_To_Work_Area(c.left, c.top, c.width, c.height, area);
    EXPECT_DOUBLE_EQ(p.left, c.fittedLeft) << c.what;
    EXPECT_DOUBLE_EQ(p.top, c.fittedTop) << c.what;
  }

  // The layout moves a normal window only, and only where it lies outside.
  LayoutRig rig;
  rig.window.workAreaHeight = 14000;
  rig.window.top = 12000;
  rig.layout.Form_Resize();
  rig.window.log.clear();
  rig.layout.Fit_Window_To_Work_Area();
  EXPECT_DOUBLE_EQ(rig.window.top, 14000 - rig.window.height);
  EXPECT_EQ(rig.window.log, (std::vector<std::string>{"top"}));
  rig.window.state = WindowState::Maximised;
  rig.window.top = 12000;
  rig.layout.Fit_Window_To_Work_Area();
  EXPECT_DOUBLE_EQ(rig.window.top, 12000);

  // Wider than the screen: narrowed to it, the stack laid out again, and then placed.
  LayoutRig wide;
  wide.window.workAreaHeight = 30000;
  wide.window.width = 40000;
  wide.window.left = 2000;
  wide.layout.Form_Resize();
  wide.layout.Fit_Window_To_Work_Area();
  EXPECT_DOUBLE_EQ(wide.window.width, wide.window.Work_Area().width);
  EXPECT_DOUBLE_EQ(wide.Get("picMeterPanel").width, wide.window.width - 120);
  EXPECT_DOUBLE_EQ(wide.window.left, 0);
}

TEST(WindowLayout, LaysOutThePanelChildrenAndCoordinates) {
  LayoutRig rig;
  rig.layout.Form_Resize();
  EXPECT_DOUBLE_EQ(rig.panel.ScaleLeft(), -1000);
  EXPECT_DOUBLE_EQ(rig.panel.ScaleTop(), 1200);
  EXPECT_DOUBLE_EQ(rig.panel.ScaleWidth(), 2000);
  // Negative, so y grows upwards: the panel runs from 1200 at the top to -50 at the bottom.
  EXPECT_DOUBLE_EQ(rig.panel.ScaleHeight(), -1250);
  EXPECT_DOUBLE_EQ(rig.bar.ScaleWidth(), 1000);
  EXPECT_DOUBLE_EQ(rig.bar.ScaleHeight(), 100);
  const core::Control& knob = rig.Get("picKnob");
  EXPECT_EQ((std::vector<double>{knob.left, knob.top, knob.width, knob.height}),
            (std::vector<double>{-950, 350, 300, 300}));
  const core::Control& bd = rig.Get("picBD");
  EXPECT_EQ((std::vector<double>{bd.left, bd.top, bd.width, bd.height}),
            (std::vector<double>{700, 200, 200, 100}));

  struct FreezePlace {
    int dialType;
    double left, top;
  };
  // The order matters. Type 7 is unknown and leaves the box alone, so its expected place is the
  // one from type 1 just before it.
  for (FreezePlace f : {FreezePlace{0, 350, 80}, FreezePlace{2, 300, 150}, FreezePlace{1, 300, 150},
                        FreezePlace{7, 300, 150}}) {
    SCOPED_TRACE(f.dialType);
    rig.store.settings.DialType_Index = static_cast<std::int16_t>(f.dialType);
    rig.layout.Form_Resize();
    EXPECT_DOUBLE_EQ(rig.Get("chkFreeze").left, f.left);  // 7: left where 1 put it
    EXPECT_DOUBLE_EQ(rig.Get("chkFreeze").top, f.top);
  }
}

TEST(WindowLayout, MinimisedKeepsTheStackAndRestoringLaysItOutAgain) {
  LayoutRig rig;
  rig.layout.Form_Resize();
  // A copy, because the next pass works on the form's own control.
  const core::Control before = rig.Get("picMeterPanel");
  rig.window.state = WindowState::Minimised;
  rig.window.height = 300;  // less than the borders: the panel height would be negative
  rig.window.log.clear();
  rig.layout.Form_Resize();
  EXPECT_TRUE(rig.window.log.empty()) << "the window's size is set only in the normal state";
  EXPECT_DOUBLE_EQ(rig.Get("picMeterPanel").height, before.height);
  EXPECT_DOUBLE_EQ(rig.Get("picMeterPanel").width, before.width);
  // The minimised pass still redraws the panel once, after the one from the first pass.
  EXPECT_EQ(rig.draws, 2);

  rig.window.state = WindowState::Normal;
  rig.window.width = 24120;
  rig.layout.Form_Resize();
  EXPECT_DOUBLE_EQ(rig.Get("picMeterPanel").width, 24000);
  // The restored window is laid out from its new width: 24120 - 120 = 24000, and 24000 / 1.6 =
  // 15000 for the panel.
  EXPECT_DOUBLE_EQ(rig.window.height, 15000 + 735);
}

// The width has not changed, so the pass works out the same panel height of 10000 and sets the
// window back to 10735. To resize a normal window, its width has to change.
TEST(WindowLayout, NormalStateUndoesAHeightChangeAlone) {
  LayoutRig rig;
  rig.layout.Form_Resize();
  rig.window.height = 3000;
  rig.layout.Form_Resize();
  EXPECT_DOUBLE_EQ(rig.window.height, 10735);
}

}  // namespace
