#include "platform/qt_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "core/types.h"

namespace platform {
namespace {

constexpr double kTwipsPerInch = 1440.0;
// How long after the first show the frame is watched for: a window manager frames a new window
// within a few tenths of a second, a busy one within a second or two.
constexpr int kFrameWatchMs = 100;
constexpr int kFrameLooks = 30;

// At 96 DPI a pixel is 1440 / 96 = 15 twips, so 4800 twips become 320 pixels.
int To_Px(double twips, double twipsPerPixel) {
  return core::Round_Half_Even(twips / twipsPerPixel);
}

}  // namespace

Qt_Window::Qt_Window(QWidget* window, QMenuBar* menuBar) : window_(window), menuBar_(menuBar) {
  window_->installEventFilter(this);
  margins_ = Measure_Margins();
  menuHeight_ = menuBar_ ? menuBar_->sizeHint().height() : 0;
  frameWatch_.setInterval(kFrameWatchMs);
  connect(&frameWatch_, &QTimer::timeout, this, [this] {
    if (++frameLooks_ >= kFrameLooks) frameWatch_.stop();
    Remeasure(false);
  });
}

QScreen* Qt_Window::Screen() const {
  QScreen* screen = window_ ? window_->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

QMargins Qt_Window::Measure_Margins() const {
  // The platform window's margins as the window manager last told them: the widget's frame
  // geometry is only brought up to date by a move or resize, which framing need not cause.
  if (shown_ && window_ && window_->windowHandle()) return window_->windowHandle()->frameMargins();
  // Nothing is shown yet, so the window manager has not framed the window: estimate its frame
  // from the style's title bar and frame sizes.
  QStyle* style = window_ ? window_->style() : QApplication::style();
  const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight);
  return {frame, caption + frame, frame, frame};
}

void Qt_Window::Remeasure(bool force) {
  const QMargins margins = Measure_Margins();
  const int menuHeight =
      menuBar_ ? (shown_ ? menuBar_->height() : menuBar_->sizeHint().height()) : 0;
  if (!force && margins == margins_ && menuHeight == menuHeight_) return;
  // The frame geometry stays what it was: the client area takes up the difference, in place
  // and in size. Otherwise a place and size set before the window was framed (the stored
  // geometry at load, fitted to the work area) would be off by the frame's error: the caption
  // above the screen, the bottom edge past it, and a stored geometry that drifts on every run.
  const QMargins old = margins_;
  margins_ = margins;
  menuHeight_ = menuHeight;
  if (margins != old && window_ && State() == core::WindowState::Normal) {
    const QRect frame = window_->geometry().marginsAdded(old);
    const QRect client = frame.marginsRemoved(margins);
    if (client.width() > 0 && client.height() > 0) window_->setGeometry(client);
  }
  if (onMetrics_) onMetrics_();
}

void Qt_Window::Watch_Screen() {
  QScreen* screen = Screen();
  // Leaving early keeps the single connection. On a real change the old screen is disconnected
  // first, so its DPI no longer triggers a remeasure.
  if (screen == watchedScreen_) return;
  QObject::disconnect(dpiConnection_);
  watchedScreen_ = screen;
  if (screen) {
    dpiConnection_ =
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { Remeasure(true); });
  }
}

bool Qt_Window::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (!shown_) {
        shown_ = true;
        if (QWindow* handle = window_->windowHandle()) {
          connect(handle, &QWindow::screenChanged, this, [this] {
            Watch_Screen();
            Remeasure(true);
          });
        }
        Watch_Screen();
        Remeasure(true);
        frameLooks_ = 0;
        frameWatch_.start();
      }
      break;
    case QEvent::Resize:
      // The window manager frames the window some time after it is shown; a frame that
      // arrives or changes counts as a change of the window metrics.
      if (shown_) Remeasure(false);
      if (onResize_) onResize_();
      break;
    case QEvent::Move:
      if (shown_) Remeasure(false);
      break;
    case QEvent::WindowStateChange:
      if (onResize_) onResize_();
      break;
    default:
      break;
  }
  return false;
}

double Qt_Window::Left() const {
  return (window_->geometry().left() - margins_.left()) * Twips_Per_Pixel_X();
}

double Qt_Window::Top() const {
  return (window_->geometry().top() - margins_.top()) * Twips_Per_Pixel_Y();
}

double Qt_Window::Width() const {
  return (window_->width() + margins_.left() + margins_.right()) * Twips_Per_Pixel_X();
}

double Qt_Window::Height() const {
  return (window_->height() + margins_.top() + margins_.bottom()) * Twips_Per_Pixel_Y();
}

void Qt_Window::Place_Frame(int x, int y) {
  // The client area's place, not QWidget::move's frame place: before the window is framed Qt
  // takes the frame for none, and after it the window manager may shift the window again.
  window_->setGeometry(QRect(QPoint(x + margins_.left(), y + margins_.top()), window_->size()));
}

void Qt_Window::Set_Left(double twips) {
  Place_Frame(To_Px(twips, Twips_Per_Pixel_X()), window_->geometry().top() - margins_.top());
}

void Qt_Window::Set_Top(double twips) {
  Place_Frame(window_->geometry().left() - margins_.left(), To_Px(twips, Twips_Per_Pixel_Y()));
}

void Qt_Window::Set_Width(double twips) {
  // resize() takes the client size: 800 pixels with margins of 4 and 4 leave a client of 792. A
  // width that the margins use up is ignored.
  const int width = To_Px(twips, Twips_Per_Pixel_X()) - margins_.left() - margins_.right();
  if (width > 0 && width != window_->width()) window_->resize(width, window_->height());
}

void Qt_Window::Set_Height(double twips) {
  const int height = To_Px(twips, Twips_Per_Pixel_Y()) - margins_.top() - margins_.bottom();
  if (height > 0 && height != window_->height()) window_->resize(window_->width(), height);
}

core::WindowState Qt_Window::State() const {
  const Qt::WindowStates state = window_->windowState();
  // Tested first, since a minimised window can keep its maximised flag.
  if (state & Qt::WindowMinimized) return core::WindowState::Minimised;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return core::WindowState::Maximised;
  return core::WindowState::Normal;
}

void Qt_Window::Set_State(core::WindowState state) {
  // Indexed by the numeric value of core::WindowState, so the order here must match its
  // enumerators.
  static constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                                Qt::WindowMaximized};
  window_->setWindowState(kStates[static_cast<int>(state)]);
}

double Qt_Window::Twips_Per_Pixel_X() const {
  return kTwipsPerInch / Screen()->logicalDotsPerInchX();
}

double Qt_Window::Twips_Per_Pixel_Y() const {
  return kTwipsPerInch / Screen()->logicalDotsPerInchY();
}

int Qt_Window::Caption_Height_Px() const {
  // The top margin holds caption plus frame and the bottom one the frame alone, so 28 and 4 give a
  // caption of 24.
  return margins_.top() - margins_.bottom();
}

int Qt_Window::Menu_Height_Px() const {
  return menuHeight_;
}

int Qt_Window::Frame_Height_Px() const {
  return margins_.bottom();
}

int Qt_Window::Frame_Width_Px() const {
  return margins_.left();
}

double Qt_Window::Screen_Width() const {
  return Screen()->geometry().width() * Twips_Per_Pixel_X();
}

double Qt_Window::Work_Area_Height() const {
  return Screen()->availableGeometry().height() * Twips_Per_Pixel_Y();
}

core::WorkArea Qt_Window::Work_Area() const {
  const QRect area = Screen()->availableGeometry();
  return {area.left() * Twips_Per_Pixel_X(), area.top() * Twips_Per_Pixel_Y(),
          area.width() * Twips_Per_Pixel_X(), area.height() * Twips_Per_Pixel_Y()};
}

void Qt_Splash::Show() {
  if (!window_) return;
  if (QScreen* screen = window_->screen()) {
    QRect frame = window_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window_->move(frame.topLeft());
  }
  window_->show();
  window_->raise();
}

void Qt_Splash::Set_Info(const char* text) {
  if (info_) info_->setText(QString::fromUtf8(text));
}

void Qt_Splash::Unload() {
  // Hides without deleting, so Show can bring the splash back.
  if (window_) window_->hide();
}

}  // namespace platform
