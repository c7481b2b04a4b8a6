#include "display/layout.h"

#include <algorithm>
#include <utility>

#include "core/main_form.h"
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
  // The near edge is tested last, so it wins when both are crossed. In an area from 0 to 2000, a
  // size of 1000 at 1500 moves to 1000; a size of 3000 goes to -1000 and then to 0.
  auto fit = [](double at, double size, double start, double extent) {
    if (at + size > start + extent) at = start + extent - size;
    return at < start ? start : at;
  };
  return {fit(left, width, area.left, area.width), fit(top, height, area.top, area.height)};
}

void Window_Layout::Fit_Window_To_Work_Area() {
  if (window_.State() != core::WindowState::Normal) return;
  // A window wider than the area is narrowed to it; the stack follows.
  const core::WorkArea area = window_.Work_Area();
  if (window_.Width() > area.width) {
    window_.Set_Width(area.width);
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
  // The frame counts twice, once for each opposite edge. At 15 twips per pixel, a caption of 22, a
  // menu of 20 and a frame of 4 pixels take 15 * 50 = 750 twips of height.
  nonClientHeight_ = static_cast<float>(
      window_.Twips_Per_Pixel_Y() *
      (window_.Caption_Height_Px() + window_.Menu_Height_Px() + 2 * window_.Frame_Height_Px()));
  nonClientWidth_ = static_cast<float>(window_.Twips_Per_Pixel_X() * 2 * window_.Frame_Width_Px());
}

double Window_Layout::Graph_Step() const {
  const settings::Settings& s = store_.settings;
  if (!s.GraphVisible) return 0;
  // The step counts fifths of the panel's height. An index that holds no integer gives 0, the same
  // as a hidden graph.
  return s.GraphHeight_Index.As_Integer().value_or(0);
}

void Window_Layout::Size_Surface(core::Surface& surface, const core::Control& control) const {
  surface.Set_Size_Pixels(core::Round_Half_Even(control.width / window_.Twips_Per_Pixel_X()),
                          core::Round_Half_Even(control.height / window_.Twips_Per_Pixel_Y()));
}

double Window_Layout::Scale_At(double panelHeight) {
  return std::clamp(kAspect * panelHeight / kDesignPanelWidth, 0.0, 1.0);
}

void Window_Layout::Place_Recording_Controls(double frameWidth, double scale) {
  std::vector<core::ControlId> ids;
  std::vector<RowControl> row;
  const auto& controls = form_.Controls();
  for (core::ControlId id = 0; id < controls.size(); ++id) {
    const core::Control& c = controls[id];
    if (c.parent != "fraRecord" || c.kind == core::ControlKind::Picture) continue;
    ids.push_back(id);
    row.push_back({core::Design_Rect(c.name), c.name == "lblLoadedFile"});
  }
  const std::vector<core::DesignRect> placed = Arrange_Recording_Panel(row, frameWidth, scale);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Place(form_, ids[i], placed[i].left, placed[i].top, placed[i].width, placed[i].height);
    form_.Set_Scale(ids[i], scale);
  }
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
  // The recording panel's heights as designed, while it is shown: the pass scales them.
  const double r = form_.Get(frameId).visible ? core::Design_Rect("fraRecord").height : 0;
  const double b = form_.Get(barId).visible ? core::Design_Rect("picFilePosition").height : 0;
  const double nch = nonClientHeight_;
  const double ncw = nonClientWidth_;

  setPanel(meter().left, meter().width, (window_.Height() - (r + nch)) / k);
  // When the height is short for the whole stack, the graph gives up height first, down to none,
  // and only then does the panel (and with it the recording panel below) go below the window's
  // minimum width. Below the design's smallest panel the panel's own controls and the recording
  // panel shrink with it, so that on any screen every button stays whole and inside the window.
  const double minimumPanelHeight = (kMinimumWidth - ncw) / kAspect;
  const double designPanelHeight = kDesignPanelWidth / kAspect;
  auto stack = [&](double panelHeight) { return panelHeight + r * Scale_At(panelHeight); };
  double graphRoom = -1;  // the height left for the graph; < 0: as high as its setting asks
  // The highest panel, up to `highest`, whose stack fits `room`: the window's height less its
  // borders.
  auto fitPanel = [&](double room, double highest) {
    double h = (room - r) / k;
    if (h >= std::max(minimumPanelHeight, designPanelHeight)) return std::min(h, highest);
    h = std::min(minimumPanelHeight, highest);
    if (stack(h) > room) {
      h = room - r;
      if (h < designPanelHeight) h = room / (1 + r / designPanelHeight);
      h = std::min(h, highest);
    }
    graphRoom = std::max(0.0, room - stack(h));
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
      const double h = fitPanel(window_.Height() - nch, room / kAspect);
      setPanel((room - kAspect * h) / 2, kAspect * h, h);
      break;
    }
    case core::WindowState::Normal: {
      // On a screen narrower than the minimum width, the screen's width is the smallest.
      const double smallest = std::min(kMinimumWidth, window_.Work_Area().width);
      if (window_.Width() < smallest) window_.Set_Width(smallest);
      const double w = window_.Width() - ncw;
      setPanel(0, w, w / kAspect);
      const double work = window_.Work_Area_Height();
      if (work < k * meter().height + r + b + nch) {
        const double h = fitPanel(work - nch, meter().height);
        setPanel(0, kAspect * h, h);
        if (h >= 0) window_.Set_Width(meter().width + ncw);
      }
      const double height = stack(meter().height) + graphHeight(meter().height) + nch;
      if (height >= 0) window_.Set_Height(height);
      break;
    }
    case core::WindowState::Minimised:
      break;
  }

  const core::Control p = meter();
  const double scale = Scale_At(p.height);
  Place(form_, panelId, p.left, 0, p.width, p.height);
  targets_.Panel_Sized(p.width, p.height,
                       core::Round_Half_Even(p.width / window_.Twips_Per_Pixel_X()),
                       core::Round_Half_Even(p.height / window_.Twips_Per_Pixel_Y()));
  const double graph = graphHeight(p.height);
  Place(form_, graphId, p.left, p.height, p.width, graph);
  Size_Surface(surfaces_.graph, form_.Get(graphId));
  targets_.Init_Graph();
  Place(form_, barId, 200 * scale, 0, p.width - 400 * scale, b * scale);
  Size_Surface(surfaces_.positionBar, form_.Get(barId));
  Place(form_, frameId, p.left, p.height + graph, p.width, r * scale);
  Place_Recording_Controls(p.width, scale);
  // The Exit button keeps to the corner below the BD box: on a panel too small for its full
  // size it is made smaller rather than cover the counter.
  const double twipsPerUnit = p.height / -kPanelScaleHeight;
  const double room = (kBdTop - kBdHeight - (kPanelScaleTop + kPanelScaleHeight)) * twipsPerUnit;
  const double exit = std::min(kExitButtonSize, room);
  Place(form_, exitId, p.left + p.width - exit, p.height - exit, exit, exit);
  form_.Set_Scale(exitId, scale);

  core::Surface& panel = surfaces_.panel;
  panel.Set_Scale(kPanelScaleLeft, kPanelScaleTop, kPanelScaleWidth, kPanelScaleHeight);
  panel.Set_DrawWidth(1);
  surfaces_.positionBar.Set_Scale(0, 0, 1000, 100);

  const double knobTop = panel.ScaleTop() + panel.ScaleHeight() + 400;
  const double knobLeft = panel.ScaleLeft() + 50;
  form_.Set_Geometry(form_.Id("picKnob"), knobLeft, knobTop, 300, 300);
  const core::ControlId freezeId = form_.Id("chkFreeze");
  double freezeLeft = form_.Get(freezeId).left;
  double freezeTop = form_.Get(freezeId).top;
  switch (store_.settings.DialType_Index) {
    case 0:
      freezeLeft = 350, freezeTop = 80;
      break;
    case 1:
    case 2:
      freezeLeft = 300, freezeTop = 150;
      break;
    default:
      break;
  }
  // Sized in twips on a panel in its own units: on a smaller panel it would reach over the BD
  // box, so below the design's smallest panel it shrinks with the panel.
  const core::DesignRect freeze = core::Design_Rect("chkFreeze");
  form_.Set_Geometry(freezeId, freezeLeft, freezeTop, freeze.width * scale, freeze.height * scale);
  form_.Set_Scale(freezeId, scale);
  form_.Set_Geometry(form_.Id("picBD"), kBdLeft, kBdTop, kBdWidth, kBdHeight);

  targets_.Draw_Panel();
  targets_.Draw_Selection();
}

}  // namespace display
