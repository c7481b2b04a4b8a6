#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/form_model.h"
#include "core/mouse.h"
#include "core/surface.h"
#include "core/window.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

// What the window hears from its controls: clicks on menu items, buttons and check boxes, and
// the mouse on the pictures in the picture's user coordinates (button 1 left, 2 right).
struct Form_Input {
  std::function<void(const core::Control&)> click;
  std::function<void(const core::Control&, core::MouseAction, int button, double x, double y)>
      mouse;
};

// A picture control: the widget showing it and the surface whose scale maps the mouse.
struct Picture {
  QWidget* widget = nullptr;
  const core::Surface* surface = nullptr;
};
using Picture_Factory = std::function<Picture(const core::Control&, QWidget* parent)>;

// Shows the headless form model as Qt widgets: the menu bar from the menu rows, the window's
// controls at their model geometry and fonts. Every model change reaches the widgets through the
// model's observer; every click and check-box change goes to Form_Input.
//
// Geometry: controls on the form and inside the recording frame are in twips; the children of
// the meter panel sit in the panel's user coordinates, and the pictures among them are sized in
// them too, while the panel's check box keeps its size in twips.
class Qt_Form_Binding : public QObject {
 public:
  Qt_Form_Binding(core::FormModel& model, const core::Window& metrics);
  ~Qt_Form_Binding() override;

  // Builds the menus into `bar`, the controls into `client` (the area under the menu bar), and
  // starts observing the model. `window` receives the caption of "frmMain".
  void Build(QWidget* window, QMenuBar* bar, QWidget* client, const Picture_Factory& pictures);
  void Set_Input(Form_Input input) { input_ = std::move(input); }

  // Shows one control's state again, or all of them (after a change of the pixel size).
  void Apply(core::ControlId id);
  void Apply_All();

  QAction* Action(const std::string& name, int index = -1) const;
  QMenu* Menu(const std::string& name) const;
  QWidget* Widget(const std::string& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QPointer<QAction> action;  // menu items, separators and the menus' own actions
    QPointer<QMenu> menu;      // a menu holding other items
    QPointer<QWidget> widget;  // every other control
    const core::Surface* surface = nullptr;
  };

  void Build_Menus(QMenuBar* bar);
  void Build_Widgets(QWidget* client, const Picture_Factory& pictures);
  void Apply_Menu(const core::Control& c, Entry& e);
  void Apply_Widget(const core::Control& c, Entry& e);
  void Place(const core::Control& c, QWidget* w);
  void Fit_Label(const core::Control& c, QLabel& label) const;
  static constexpr double kLabelMarginPx = 2;
  static constexpr double kSmallestLabelFont = 0.66;
  void Click(core::ControlId id);
  void Place_Panel_Children();

  core::FormModel& model_;
  const core::Window& metrics_;
  std::vector<Entry> entries_;  // by ControlId
  std::unordered_map<const QObject*, core::ControlId> pictureIds_;
  std::unordered_map<const QObject*, core::ControlId> clickableIds_;  // buttons, check boxes
  std::unordered_map<const QAction*, core::ControlId> actionIds_;     // menu items
  QPointer<QWidget> window_;
  QPointer<QWidget> client_;
  Form_Input input_;
};

}  // namespace platform
