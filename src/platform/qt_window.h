#pragma once

#include <QLabel>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/window.h"

class QMenuBar;
class QScreen;

namespace platform {

// The main window as the layout sees it: frame geometry in twips at 1440 / logical DPI of the
// window's own screen. The non-client sizes are measured at construction (estimated from the
// style, as nothing is shown yet), on the first show, and whenever the screen, its DPI or the
// frame margins change; each new measurement is reported through On_Metrics_Changed, so the
// owner can measure the borders and lay the window out again. Resizes and state changes are
// reported through On_Resize.
class Qt_Window : public QObject, public core::Window {
  Q_OBJECT

 public:
  Qt_Window(QWidget* window, QMenuBar* menuBar);

  void Set_On_Resize(std::function<void()> handler) { onResize_ = std::move(handler); }
  void Set_On_Metrics_Changed(std::function<void()> handler) { onMetrics_ = std::move(handler); }

  double Left() const override;
  double Top() const override;
  double Width() const override;
  double Height() const override;
  void Set_Left(double twips) override;
  void Set_Top(double twips) override;
  void Set_Width(double twips) override;
  void Set_Height(double twips) override;
  core::WindowState State() const override;
  void Set_State(core::WindowState state) override;

  double Twips_Per_Pixel_X() const override;
  double Twips_Per_Pixel_Y() const override;
  int Caption_Height_Px() const override;
  int Menu_Height_Px() const override;
  int Frame_Height_Px() const override;
  int Frame_Width_Px() const override;
  double Screen_Width() const override;
  double Work_Area_Height() const override;
  core::WorkArea Work_Area() const override;

  // The frame margins in pixels as last measured (left, top = caption + frame, right, bottom).
  QMargins Frame_Margins() const { return margins_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMargins Measure_Margins() const;
  QScreen* Screen() const;
  void Remeasure(bool force);
  void Watch_Screen();
  // Places the frame's top-left corner at (x, y) pixels: the client area goes inside the frame
  // as measured, whether or not the window manager has framed the window yet.
  void Place_Frame(int x, int y);

  QPointer<QWidget> window_;
  QPointer<QMenuBar> menuBar_;
  QMargins margins_;
  int menuHeight_ = 0;
  bool shown_ = false;
  QMetaObject::Connection dpiConnection_;
  QPointer<QScreen> watchedScreen_;
  // A window manager frames a window some time after it is mapped and tells the toolkit, but
  // not the widget: the margins are looked at again for a while after the first show.
  QTimer frameWatch_;
  int frameLooks_ = 0;
  std::function<void()> onResize_;
  std::function<void()> onMetrics_;
};

// The splash window over its widget and its info label.
class Qt_Splash : public core::Splash {
 public:
  Qt_Splash(QWidget* window, QLabel* info) : window_(window), info_(info) {}
  void Show() override;
  void Set_Info(const char* text) override;
  void Unload() override;

 private:
  QPointer<QWidget> window_;
  QPointer<QLabel> info_;
};

}  // namespace platform
