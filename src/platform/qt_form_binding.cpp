#include "platform/qt_form_binding.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <set>

#include "core/types.h"

namespace platform {
namespace {

// The meter panel's user coordinates: x from -1000 to 1000, y from 1200 down by 1250.
constexpr double kPanelLeft = -1000, kPanelTop = 1200, kPanelWidth = 2000, kPanelHeight = -1250;
const char kPanelName[] = "picMeterPanel";
const char kFormName[] = "frmMain";

std::string Key_Of(const core::Control& c) {
  return c.index >= 0 ? c.name + "(" + std::to_string(c.index) + ")" : c.name;
}

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

QColor Qt_Colour(core::OleColour c) {
  return QColor(core::Get_Red(c), core::Get_Green(c), core::Get_Blue(c));
}

int Px(double v) {
  return core::Round_Half_Even(v);
}

// Labels, frames and check boxes are opaque, in the toolkit's own colours unless the model
// gives one. Both roles are set explicitly, so the form's own back colour (the background around
// the stack) does not spread into the controls on it.
void Apply_Colours(const core::Control& c, QWidget* w, QPalette::ColorRole back,
                   QPalette::ColorRole fore, bool opaque) {
  const QPalette toolkit = QApplication::palette(w);
  QPalette palette = w->palette();
  for (QPalette::ColorRole role : {back, fore}) {
    const core::OleColour own = role == back ? c.backColour : c.foreColour;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      // A disabled control keeps the toolkit's grey text, whatever its own colour.
      const bool useOwn =
          own != core::kDefaultColour && (role == back || group != QPalette::Disabled);
      palette.setColor(group, role, useOwn ? Qt_Colour(own) : toolkit.color(group, role));
    }
  }
  w->setPalette(palette);
  w->setAutoFillBackground(opaque);
}

bool Has_Own_Font(const core::Control& c) {
  return !c.fontName.empty() && c.fontSize > 0;
}

// The control's own font, or the one it inherits, at the share of its size the layout gives it.
QFont Shown_Font(const core::Control& c, const QWidget& w) {
  QFont font = w.parentWidget() ? w.parentWidget()->font() : QApplication::font(&w);
  if (Has_Own_Font(c)) {
    font = QFont(Text(c.fontName));
    font.setPointSizeF(c.fontSize);
    font.setBold(c.fontBold);
  }
  if (c.scale > 0 && font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * c.scale);
  return font;
}

}  // namespace

Qt_Form_Binding::Qt_Form_Binding(core::FormModel& model, const core::Window& metrics)
    : model_(model), metrics_(metrics) {}

Qt_Form_Binding::~Qt_Form_Binding() {
  model_.Set_Observer(nullptr);
}

void Qt_Form_Binding::Build(QWidget* window, QMenuBar* bar, QWidget* client,
                            const Picture_Factory& pictures) {
  window_ = window;
  client_ = client;
  entries_.assign(model_.Controls().size(), Entry{});
  Build_Menus(bar);
  Build_Widgets(client, pictures);
  model_.Set_Observer([this](core::ControlId id) { Apply(id); });
  Apply_All();
}

void Qt_Form_Binding::Build_Menus(QMenuBar* bar) {
  const auto& controls = model_.Controls();
  std::set<std::string> parents;
  for (const core::Control& c : controls) {
    if (c.kind == core::ControlKind::Menu || c.kind == core::ControlKind::Separator)
      parents.insert(c.parent);
  }
  std::unordered_map<std::string, QMenu*> menus;
  for (core::ControlId id = 0; id < controls.size(); ++id) {
    const core::Control& c = controls[id];
    if (c.kind != core::ControlKind::Menu && c.kind != core::ControlKind::Separator) continue;
    Entry& e = entries_[id];
    QMenu* parent = c.parent.empty() ? nullptr : menus.at(c.parent);
    if (c.kind == core::ControlKind::Separator) {
      e.action = parent->addSeparator();
    } else if (parents.count(Key_Of(c)) != 0) {
      e.menu = parent ? parent->addMenu(Text(c.caption)) : bar->addMenu(Text(c.caption));
      e.menu->setToolTipsVisible(true);
      // A grey item's reason is asked when its tool tip shows, as a grey button's is.
      e.menu->installEventFilter(this);
      e.action = e.menu->menuAction();
      menus[Key_Of(c)] = e.menu;
    } else {
      e.action = parent ? parent->addAction(Text(c.caption)) : bar->addAction(Text(c.caption));
      connect(e.action, &QAction::triggered, this, [this, id] { Click(id); });
      actionIds_[e.action] = id;
    }
  }
}

void Qt_Form_Binding::Build_Widgets(QWidget* client, const Picture_Factory& pictures) {
  const auto& controls = model_.Controls();
  std::unordered_map<std::string, QWidget*> containers;
  for (core::ControlId id = 0; id < controls.size(); ++id) {
    const core::Control& c = controls[id];
    if (c.kind == core::ControlKind::Menu || c.kind == core::ControlKind::Separator ||
        c.name == kFormName) {
      continue;
    }
    QWidget* parent = c.parent.empty() ? client : containers.at(c.parent);
    Entry& e = entries_[id];
    switch (c.kind) {
      case core::ControlKind::Button: {
        auto* button = new QPushButton(parent);
        connect(button, &QPushButton::clicked, this, [this, id] { Click(id); });
        e.widget = button;
        break;
      }
      case core::ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        // The window's click flips the box's value itself, so the tick Qt made is only shown
        // again from the model afterwards.
        connect(box, &QCheckBox::clicked, this, [this, id] { Click(id); });
        e.widget = box;
        break;
      }
      case core::ControlKind::Label: {
        // Captions are plain text: a file name such as "<b>.hvd" must not turn into markup.
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        e.widget = label;
        break;
      }
      case core::ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        e.widget = frame;
        break;
      }
      case core::ControlKind::Picture: {
        Picture picture = pictures ? pictures(c, parent) : Picture{};
        if (!picture.widget) picture.widget = new QWidget(parent);
        e.widget = picture.widget;
        e.surface = picture.surface;
        e.widget->installEventFilter(this);
        e.widget->setMouseTracking(true);
        pictureIds_[e.widget] = id;
        break;
      }
      default:
        continue;
    }
    if (c.kind == core::ControlKind::Button || c.kind == core::ControlKind::CheckBox) {
      // A grey control's tool tip says why it is grey, asked of the model when it shows.
      e.widget->installEventFilter(this);
      clickableIds_[e.widget] = id;
    }
    e.widget->setObjectName(Text(Key_Of(c)));
    containers[Key_Of(c)] = e.widget;
  }
}

void Qt_Form_Binding::Apply_All() {
  for (core::ControlId id = 0; id < entries_.size(); ++id) Apply(id);
}

void Qt_Form_Binding::Apply(core::ControlId id) {
  if (id >= entries_.size()) return;
  const core::Control& c = model_.Get(id);
  Entry& e = entries_[id];
  if (c.name == kFormName) {
    // The form's back colour shows around the stack (a maximised window's margins).
    if (window_) window_->setWindowTitle(Text(c.caption));
    if (client_) Apply_Colours(c, client_, QPalette::Window, QPalette::WindowText, true);
    if (client_ && model_.Has_Focus(id)) client_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (e.action) Apply_Menu(c, e);
  if (e.widget) {
    Apply_Widget(c, e);
    // A disabled widget cannot hold the focus: it takes it once enabled again.
    if (model_.Has_Focus(id) && e.widget->isEnabled() && !e.widget->hasFocus())
      e.widget->setFocus(Qt::OtherFocusReason);
  }
}

void Qt_Form_Binding::Apply_Menu(const core::Control& c, Entry& e) {
  QAction* a = e.action;
  if (c.kind != core::ControlKind::Separator) {
    if (e.menu) {
      e.menu->setTitle(Text(c.caption));
    } else {
      a->setText(Text(c.caption));
      // Only a marked item is checkable, so unmarked items show no empty box beside them.
      a->setCheckable(c.checked);
      a->setChecked(c.checked);
    }
    a->setToolTip(Text(c.toolTip));
  }
  a->setEnabled(c.enabled);
  a->setVisible(c.visible);
}

void Qt_Form_Binding::Apply_Widget(const core::Control& c, Entry& e) {
  QWidget* w = e.widget;
  switch (c.kind) {
    case core::ControlKind::Button:
      static_cast<QPushButton*>(w)->setText(Text(c.caption));
      Apply_Colours(c, w, QPalette::Button, QPalette::ButtonText, false);
      break;
    case core::ControlKind::CheckBox: {
      auto* box = static_cast<QCheckBox*>(w);
      box->setText(Text(c.caption));
      box->setChecked(c.value != 0);
      // A check box fills its background from the Button role, but draws its caption in the
      // WindowText one.
      Apply_Colours(c, w, QPalette::Button, QPalette::WindowText, true);
      break;
    }
    case core::ControlKind::Label:
      Apply_Colours(c, w, QPalette::Window, QPalette::WindowText, true);
      break;
    case core::ControlKind::Frame:
      Apply_Colours(c, w, QPalette::Window, QPalette::WindowText, true);
      break;
    default:
      break;
  }
  if (Has_Own_Font(c) || c.scale != 1) {
    w->setFont(Shown_Font(c, *w));
  } else if (w->testAttribute(Qt::WA_SetFont)) {
    w->setFont(QFont());  // the inherited font again, once the layout no longer shrinks it
  }
  if (c.kind == core::ControlKind::Label) Fit_Label(c, *static_cast<QLabel*>(w));
  w->setToolTip(Text(c.toolTip));
  w->setEnabled(c.enabled);
  Place(c, w);
  w->setVisible(c.visible);
  if (c.name == kPanelName) Place_Panel_Children();
}

void Qt_Form_Binding::Place(const core::Control& c, QWidget* w) {
  const double tx = metrics_.Twips_Per_Pixel_X();
  const double ty = metrics_.Twips_Per_Pixel_Y();
  if (c.parent != kPanelName) {
    w->setGeometry(Px(c.left / tx), Px(c.top / ty), Px(c.width / tx), Px(c.height / ty));
    return;
  }
  const QWidget* panel = w->parentWidget();
  const double sx = panel->width() / kPanelWidth;
  const double sy = panel->height() / kPanelHeight;
  const int x = Px((c.left - kPanelLeft) * sx);
  const int y = Px((c.top - kPanelTop) * sy);
  if (c.kind == core::ControlKind::Picture) {
    w->setGeometry(x, y, Px(c.width * sx), Px(c.height * -sy));
  } else {
    w->setGeometry(x, y, Px(c.width / tx), Px(c.height / ty));
  }
}

// A caption wider than its label's design width (substituted fonts run wider than the design's)
// is shown in a smaller size of the label's font, down to two thirds of it, and cut with an
// ellipsis beyond that, so that it never runs into the control beside it ("Auto Name" next to
// "TAG").
void Qt_Form_Binding::Fit_Label(const core::Control& c, QLabel& label) const {
  const QString text = Text(c.caption);
  QFont font = Shown_Font(c, label);
  const double room = Px(c.width / metrics_.Twips_Per_Pixel_X()) - kLabelMarginPx;
  const double design = font.pointSizeF();
  for (double size = design; size >= design * kSmallestLabelFont; size -= 0.25) {
    font.setPointSizeF(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= room) break;
  }
  label.setFont(font);
  label.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, static_cast<int>(room)));
}

void Qt_Form_Binding::Place_Panel_Children() {
  const auto& controls = model_.Controls();
  for (core::ControlId id = 0; id < controls.size(); ++id) {
    if (controls[id].parent == kPanelName && entries_[id].widget)
      Place(controls[id], entries_[id].widget);
  }
}

void Qt_Form_Binding::Click(core::ControlId id) {
  if (input_.click) input_.click(model_.Get(id));
  // Qt already toggled the action's mark or the box's tick; the model decides what shows.
  if (id < entries_.size()) Apply(id);
}

bool Qt_Form_Binding::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ToolTip) {
    if (const auto* menu = qobject_cast<QMenu*>(watched)) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const auto item = actionIds_.find(menu->actionAt(help->pos()));
      if (item == actionIds_.end() || model_.Get(item->second).enabled) return false;
      const QString text = Text(model_.Shown_ToolTip(item->second));
      if (text.isEmpty()) return false;
      QToolTip::showText(help->globalPos(), text, const_cast<QMenu*>(menu));
      return true;
    }
    auto it = clickableIds_.find(watched);
    if (it == clickableIds_.end() || model_.Get(it->second).enabled) return false;
    const QString text = Text(model_.Shown_ToolTip(it->second));
    if (text.isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text,
                       static_cast<QWidget*>(watched));
    return true;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  auto it = pictureIds_.find(watched);
  if (it == pictureIds_.end() || !input_.mouse) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const Entry& e = entries_[it->second];
  core::MouseAction action = type == QEvent::MouseButtonPress ? core::MouseAction::Down
                             : type == QEvent::MouseMove      ? core::MouseAction::Move
                                                              : core::MouseAction::Up;
  const Qt::MouseButtons held =
      action == core::MouseAction::Move ? mouse->buttons() : mouse->button();
  const int button = (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0);
  const QPointF p = mouse->position();
  double x = p.x(), y = p.y();
  if (e.surface && e.widget->width() > 0 && e.widget->height() > 0) {
    x = e.surface->ScaleLeft() + p.x() * e.surface->ScaleWidth() / e.widget->width();
    y = e.surface->ScaleTop() + p.y() * e.surface->ScaleHeight() / e.widget->height();
  }
  input_.mouse(model_.Get(it->second), action, button, x, y);
  // Taken here, so that an event the picture leaves unhandled does not travel on to the panel
  // under it and arrive twice.
  return true;
}

QAction* Qt_Form_Binding::Action(const std::string& name, int index) const {
  return model_.Has(name, index) ? entries_[model_.Id(name, index)].action.data() : nullptr;
}

QMenu* Qt_Form_Binding::Menu(const std::string& name) const {
  return model_.Has(name) ? entries_[model_.Id(name)].menu.data() : nullptr;
}

QWidget* Qt_Form_Binding::Widget(const std::string& name) const {
  return model_.Has(name) ? entries_[model_.Id(name)].widget.data() : nullptr;
}

}  // namespace platform
