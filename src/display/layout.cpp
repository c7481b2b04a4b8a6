#include "display/layout.h"

#include <algorithm>
#include <utility>

#include "display/dial_geometry.h"

namespace display {
namespace {

// A size the toolkit would refuse (negative, as in a minimised or tiny window) leaves the
// control as it was; the layout goes on with the next step.
void Place(core::FormModel& form, core::ControlId id, double left, double top, double width,
           double height) {
  if (width < 0 || height < 0) return;
  form.Set_Geometry(id, left, top, width, height);
}

}  // namespace

WindowPlace Fit_To_Work_Area(double left, double top, double width, double height,
                             const core::WorkArea& area) {
  auto fit = [](double at, double size, double start, double extent) {
    if (at + size > start + extent) at = start + extent - size;
    return at < start ? start : at;
  };
  return {fit(left, width, area.left, area.width), fit(top, height, area.top, area.height)};
}

void Window_Layout::Fit_Window_To_Work_Area() {
  if (window_.State() != core::WindowState::Normal) return;
  // A window wider than the area is narrowed to it (not below the minimum); the stack follows.
  const core::WorkArea area = window_.Work_Area();
  if (window_.Width() > area.width && window_.Width() > kMinimumWidth) {
    window_.Set_Width(std::max(area.width, kMinimumWidth));
    Form_Resize();
  }
  const WindowPlace place =
      Fit_To_Work_Area(window_.Left(), window_.Top(), window_.Width(), window_.Height(), area);
  if (place.left != window_.Left()) window_.Set_Left(place.left);
  if (place.top != window_.Top()) window_.Set_Top(place.top);
}

Window_Layout::Window_Layout(core::Window& window, core::FormModel& form,
                             const settings::SettingsStore& store, LayoutSurfaces surfaces,
                             core::LayoutTargets& targets)
    : window_(window), form_(form), store_(store), surfaces_(surfaces), targets_(targets) {}

void Window_Layout::Measure_Window_Borders() {
  nonClientHeight_ = static_cast<float>(
      window_.Twips_Per_Pixel_Y() *
      (window_.Caption_Height_Px() + window_.Menu_Height_Px() + 2 * window_.Frame_Height_Px()));
  nonClientWidth_ = static_cast<float>(window_.Twips_Per_Pixel_X() * 2 * window_.Frame_Width_Px());
}

double Window_Layout::Graph_Step() const {
  const settings::Settings& s = store_.settings;
  if (!s.GraphVisible) return 0;
  return s.GraphHeight_Index.As_Integer().value_or(0);
}

void Window_Layout::Size_Surface(core::Surface& surface, const core::Control& control) const {
  surface.Set_Size_Pixels(core::Round_Half_Even(control.width / window_.Twips_Per_Pixel_X()),
                          core::Round_Half_Even(control.height / window_.Twips_Per_Pixel_Y()));
}

void Window_Layout::Form_Resize() {
  if (resizing_) return;
  resizing_ = true;
  Layout_Pass();
  resizing_ = false;
}

void Window_Layout::Layout_Pass() {
  const core::ControlId panelId = form_.Id("picMeterPanel");
  const core::ControlId graphId = form_.Id("picGraph");
  const core::ControlId frameId = form_.Id("fraRecord");
  const core::ControlId barId = form_.Id("picFilePosition");
  const core::ControlId exitId = form_.Id("cmdExit");
  auto meter = [&]() -> const core::Control& { return form_.Get(panelId); };
  auto setPanel = [&](double left, double width, double height) {
    Place(form_, panelId, left, meter().top, width, height);
  };

  const double g = Graph_Step();
  const double k = 1 + g / 5;
  const double r = form_.Get(frameId).height;
  const double b = form_.Get(barId).height;
  const double nch = nonClientHeight_;
  const double ncw = nonClientWidth_;

  setPanel(meter().left, meter().width, (window_.Height() - (r + nch)) / k);
  // When the height is short for the whole stack, the graph gives up height first, down to none,
  // and only then does the panel (and with it the recording panel below) go below the window's
  // minimum width: narrower, the recording panel's buttons fall outside it.
  const double minimumPanelHeight = (kMinimumWidth - ncw) / kAspect;
  double graphRoom = -1;  // the height left for the graph; < 0: as high as its setting asks
  auto fitPanel = [&](double stackRoom) {
    double h = stackRoom / k;
    if (h < minimumPanelHeight) {
      h = std::min(minimumPanelHeight, stackRoom);
      graphRoom = std::max(0.0, stackRoom - h);
    }
    return h;
  };
  auto graphHeight = [&](double panelHeight) {
    const double asked = panelHeight * g / 5;
    return graphRoom < 0 ? asked : std::min(asked, graphRoom);
  };

  switch (window_.State()) {
    case core::WindowState::Maximised: {
      // Centred within the window as it really is: without a window manager a maximised
      // window need not span the screen.
      const double room = window_.Width() - ncw;
      setPanel(meter().left, meter().width, fitPanel(window_.Height() - (r + nch)));
      setPanel(meter().left, kAspect * meter().height, meter().height);
      setPanel((room - meter().width) / 2, meter().width, meter().height);
      if (meter().width > room) {
        const double h = room / kAspect;
        setPanel(0, kAspect * h, h);
      }
      break;
    }
    case core::WindowState::Normal: {
      if (window_.Width() < kMinimumWidth) window_.Set_Width(kMinimumWidth);
      const double w = window_.Width() - ncw;
      setPanel(0, w, w / kAspect);
      const double work = window_.Work_Area_Height();
      if (work < k * meter().height + r + b + nch) {
        const double h = fitPanel(work - (r + nch));
        setPanel(0, kAspect * h, h);
        if (h >= 0) window_.Set_Width(meter().width + ncw);
      }
      const double height = meter().height + graphHeight(meter().height) + r + nch;
      if (height >= 0) window_.Set_Height(height);
      break;
    }
    case core::WindowState::Minimised:
      break;
  }

  const core::Control p = meter();
  Place(form_, panelId, p.left, 0, p.width, p.height);
  targets_.Panel_Sized(p.width, p.height,
                       core::Round_Half_Even(p.width / window_.Twips_Per_Pixel_X()),
                       core::Round_Half_Even(p.height / window_.Twips_Per_Pixel_Y()));
  const double graph = graphHeight(p.height);
  Place(form_, graphId, p.left, p.height, p.width, graph);
  Size_Surface(surfaces_.graph, form_.Get(graphId));
  targets_.Init_Graph();
  Place(form_, barId, 200, 0, p.width - 400, b);
  Size_Surface(surfaces_.positionBar, form_.Get(barId));
  Place(form_, frameId, p.left, p.height + graph, p.width, r);
  // The Exit button keeps to the corner below the BD box: on a panel too small for its full
  // size it is made smaller rather than cover the counter.
  const double twipsPerUnit = p.height / -kPanelScaleHeight;
  const double room = (kBdTop - kBdHeight - (kPanelScaleTop + kPanelScaleHeight)) * twipsPerUnit;
  const double exit = std::min(kExitButtonSize, room);
  Place(form_, exitId, p.left + p.width - exit, p.height - exit, exit, exit);

  core::Surface& panel = surfaces_.panel;
  panel.Set_Scale(kPanelScaleLeft, kPanelScaleTop, kPanelScaleWidth, kPanelScaleHeight);
  panel.Set_DrawWidth(1);
  surfaces_.positionBar.Set_Scale(0, 0, 1000, 100);

  const double knobTop = panel.ScaleTop() + panel.ScaleHeight() + 400;
  const double knobLeft = panel.ScaleLeft() + 50;
  form_.Set_Geometry(form_.Id("picKnob"), knobLeft, knobTop, 300, 300);
  const core::ControlId freezeId = form_.Id("chkFreeze");
  const core::Control& freeze = form_.Get(freezeId);
  switch (store_.settings.DialType_Index) {
    case 0:
      form_.Set_Geometry(freezeId, 350, 80, freeze.width, freeze.height);
      break;
    case 1:
    case 2:
      form_.Set_Geometry(freezeId, 300, 150, freeze.width, freeze.height);
      break;
    default:
      break;
  }
  form_.Set_Geometry(form_.Id("picBD"), kBdLeft, kBdTop, kBdWidth, kBdHeight);

  targets_.Draw_Panel();
  targets_.Draw_Selection();
}

}  // namespace display
