/*
 * Clicks the dial type menu and the BD box of a Meter_Pipeline and checks the menu state, the
 * drawing, the layout passes and the records written. The pipeline draws on the recording surfaces
 * of DisplayFixture, writes to a Writer that keeps needle values, and reports layout passes to a
 * Layout. Layout notes how many needles had been drawn when it was called, which turns the order
 * of needle and layout into a string that can be compared. Time moves when a test advances the
 * virtual clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/meter_pipeline.h"
#include "device/silent_audio.h"
#include "device/stream_port.h"
#include "display_fixture.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;
using namespace display_test;

// Keeps the needle value of each record, so the size of the list is the number of records written.
struct Writer : core::RecordWriter {
  void Write_Record(std::int16_t needle, std::uint8_t) override { needles.push_back(needle); }
  std::vector<std::int16_t> needles;
};

struct Events {
  std::vector<std::string> log;
};

// Notes each layout pass in the shared log, after whatever the needle drew.
struct Layout : core::LayoutSink {
  // Stores references, so the log and the panel must outlive this object. The fixture declares
  // events before layout for that reason.
  Layout(Events& e, doubles::RecordingSurface& panel) : events(e), panel(panel) {}
  void Form_Resize() override {
    events.log.push_back("layout after " +
                         std::to_string(panel.Calls_Of(SurfaceOp::ShowOverlay).size()) +
                         " needles");
  }
  Events& events;
  doubles::RecordingSurface& panel;
};

// The dial switch of the sample road, drawing on the display's recording surfaces.
struct DialSwitchTest : DisplayFixture {
  // The pipeline is declared last because it is handed the writer, layout, port and audio, which
  // must exist before it.
  DialSwitchTest()
      : layout(events, panel),
        road(state, store, form, info, {clock, clock, port, audio},
             {display, writer, nullptr, &layout}) {
    road.Wire_Timers();
  }
  Writer writer;
  Events events;
  Layout layout;
  device::DeviceInfo info;
  device::StreamPort port;
  device::Silent_Audio audio;
  device::Meter_Pipeline road;
};

TEST_F(DialSwitchTest, MarksTheItemShowsTheBdMenuForAutoSetAndRunsNeedleThenLayout) {
  struct Case {
    int index;
    bool bdMenu;
  };
  // The clicks run in sequence on one pipeline, so each starts from the menu state the last one
  // left. Type 2 has to hide the BD menu that type 1 showed, and the unknown type 7 has to hide it
  // again.
  const Case cases[] = {{1, true}, {2, false}, {0, false}, {1, true}, {7, false}};
  for (const Case& c : cases) {
    Clear();
    events.log.clear();
    road.mnuViewDialType_Click(c.index);
    EXPECT_EQ(store.settings.DialType_Index, c.index);
    for (int i = 0; i <= 2; ++i) {
      // For type 7 no index from 0 to 2 matches, so all three items must be unchecked.
      EXPECT_EQ(form.Get("mnuViewDialType", i).checked, i == c.index) << c.index << " " << i;
    }
    EXPECT_EQ(form.Get("mnuSetNeedleBD").visible, c.bdMenu) << c.index;
    // One needle update before the layout pass; none on an unknown type.
    const int needles = c.index <= 2 ? 1 : 0;
    // Exactly one entry means one layout pass per click, even for an unknown type.
    ASSERT_EQ(events.log.size(), 1u);
    EXPECT_EQ(events.log[0], "layout after " + std::to_string(needles) + " needles") << c.index;
  }
}

TEST_F(DialSwitchTest, SwitchWhileRecordingWritesOneRecord) {
  state.Recording = true;
  road.mnuViewDialType_Click(2);
  EXPECT_EQ(writer.needles.size(), 1u);
}

// A press released after 300 ms turns counting on and keeps the value. A press held for 2000 ms
// resets the value to 0.0 while the button is still down.
TEST_F(DialSwitchTest, BdClickTogglesCountingAndLongPressResets) {
  state.BdCounting = false;
  state.BdText = "3.5";
  bd.Clear_Calls();
  road.Engine().picBD_MouseDown();
  clock.Advance_By(300);
  road.Engine().picBD_MouseUp();
  EXPECT_TRUE(state.BdCounting);
  auto prints = bd.Calls_Of(SurfaceOp::Print);
  ASSERT_FALSE(prints.empty());
  EXPECT_EQ(prints.back().text, "3.5");
  EXPECT_EQ(prints.back().foreColour, kText);

  bd.Clear_Calls();
  road.Engine().picBD_MouseDown();
  clock.Advance_By(2000);
  prints = bd.Calls_Of(SurfaceOp::Print);
  ASSERT_FALSE(prints.empty());
  EXPECT_EQ(prints.back().text, "0.0");
  bd.Clear_Calls();
  road.Engine().picBD_MouseUp();
  // The release that ends a long press must neither draw nor toggle, so counting stays on as the
  // short press left it.
  EXPECT_TRUE(bd.Calls().empty());
  EXPECT_TRUE(state.BdCounting);
}

}  // namespace
