#pragma once

#include "core/form_model.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/window.h"
#include "display/recording_panel_layout.h"
#include "settings/settings.h"

namespace display {

// Where a window of this size goes so that it lies within the work area: moved in across any
// edge it crosses; one larger than the area keeps its top-left corner at the area's, so that
// as much as fits shows from its top-left.
struct WindowPlace {
  double left = 0, top = 0;
};
WindowPlace Fit_To_Work_Area(double left, double top, double width, double height,
                             const core::WorkArea& area);

struct LayoutSurfaces {
  core::Surface& panel;        // picMeterPanel
  core::Surface& graph;        // picGraph
  core::Surface& positionBar;  // picFilePosition
};

// The main window's vertical stack: meter panel (always 1.6 : 1), graph, recording panel.
// All window-level sizes are twips; the panel's children are placed in panel units.
class Window_Layout : public core::LayoutSink {
 public:
  static constexpr double kMinimumWidth = 8000;
  static constexpr double kAspect = 1.6;
  static constexpr double kExitButtonSize = 855;
  // The panel's width at the smallest window as designed, which the recording panel under it
  // was designed for: on a smaller panel the controls on and under it shrink with it.
  static constexpr double kDesignPanelWidth = kRecordingDesignWidth;

  Window_Layout(core::Window& window, core::FormModel& form, const settings::SettingsStore& store,
                LayoutSurfaces surfaces, core::LayoutTargets& targets);

  // NonClientHeight and NonClientWidth from the window's caption, menu bar and frame.
  void Measure_Window_Borders();
  float NonClientHeight() const { return nonClientHeight_; }
  float NonClientWidth() const { return nonClientWidth_; }
  // A resize that arrives while a pass runs (the pass itself resizing the window) is dropped:
  // the running pass already reaches the sizes the nested one would.
  void Form_Resize() override;
  // Moves a window in the normal state onto its screen's work area, after the stored geometry
  // and the first layout pass have given it its place and size.
  void Fit_Window_To_Work_Area();

 private:
  void Layout_Pass();
  double Graph_Step() const;
  // The share of its design size everything on and under a panel this high is shown at.
  static double Scale_At(double panelHeight);
  void Place_Recording_Controls(double frameWidth, double scale);
  // Sizes a surface in pixels from a control's twips.
  void Size_Surface(core::Surface& surface, const core::Control& control) const;

  core::Window& window_;
  core::FormModel& form_;
  const settings::SettingsStore& store_;
  LayoutSurfaces surfaces_;
  core::LayoutTargets& targets_;
  // Twips the window's frame, caption and menu bar take from its height and width.
  float nonClientHeight_ = 0;
  float nonClientWidth_ = 0;
  bool resizing_ = false;
};

}  // namespace display
