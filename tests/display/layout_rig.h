#pragma once

#include <utility>

#include "core/main_form.h"
#include "display/layout.h"
#include "doubles/fake_window.h"
#include "doubles/recording_surface.h"

namespace layout_test {

// The window layout over a fake window and the real form, the toolkit's resize answered.
struct LayoutRig {
  doubles::FakeWindow window;
  core::FormModel form;
  settings::SettingsStore store;
  doubles::RecordingSurface panel, graph, bar;
  int draws = 0, graphInits = 0;
  int panelPxWidth = 0;
  // Counts what each pass redraws.
  struct Targets : core::LayoutTargets {
    explicit Targets(LayoutRig& r) : rig(r) {}
    void Panel_Sized(double, double, int wPx, int) override { rig.panelPxWidth = wPx; }
    void Init_Graph() override { ++rig.graphInits; }
    void Draw_Panel() override { ++rig.draws; }
    void Draw_Selection() override {}
    LayoutRig& rig;
  } targets{*this};
  display::Window_Layout layout{window, form, store, {panel, graph, bar}, targets};

  LayoutRig() {
    core::Build_Main_Form(form);
    store.settings = settings::Default_Settings();
    store.settings.GraphVisible = false;
    store.settings.GraphHeight_Index.Set_Number(5);
    Show_Recording(false);
    // The toolkit answers every size the layout sets with a resize event.
    window.onResize = [this] { layout.Form_Resize(); };
    layout.Measure_Window_Borders();
  }
  // As the View menu leaves it.
  void Show_Recording(bool shown) {
    for (auto [name, h] : {std::pair{"fraRecord", 1215.0}, std::pair{"picFilePosition", 300.0}}) {
      const core::Control& c = form.Get(name);
      form.Set_Geometry(form.Id(name), c.left, c.top, c.width, shown ? h : 0);
      form.Set_Visible(form.Id(name), shown);
    }
  }
  // The window before a pass; graph step 0 hides the graph.
  void Start_As(core::WindowState state, double width, double height, double screenWidth,
                double workArea, int graphStep, bool recording) {
    window.state = state;
    window.width = width;
    window.height = height;
    window.screenWidth = screenWidth;
    window.workAreaHeight = workArea;
    store.settings.GraphVisible = graphStep > 0;
    store.settings.GraphHeight_Index.Set_Number(graphStep > 0 ? graphStep : 5);
    Show_Recording(recording);
  }
  const core::Control& Get(const char* name) { return form.Get(name); }
};

}  // namespace layout_test
