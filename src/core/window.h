#pragma once

namespace core {

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// The part of a screen that windows may use (less task bars and panels), twips.
struct WorkArea {
  double left = 0, top = 0, width = 0, height = 0;
};

// The main window as the layout sees it, in twips. Left, top, width and height are the frame
// geometry (title bar and frame included).
class Window {
 public:
  virtual ~Window() = default;
  virtual double Left() const = 0;
  virtual double Top() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void Set_Left(double twips) = 0;
  virtual void Set_Top(double twips) = 0;
  virtual void Set_Width(double twips) = 0;
  virtual void Set_Height(double twips) = 0;
  virtual WindowState State() const = 0;
  virtual void Set_State(WindowState state) = 0;

  // Twips per pixel: 1440 / the logical DPI of the window's screen.
  virtual double Twips_Per_Pixel_X() const = 0;
  virtual double Twips_Per_Pixel_Y() const = 0;
  // The non-client sizes in pixels: caption, menu bar, and the dialog frame.
  virtual int Caption_Height_Px() const = 0;
  virtual int Menu_Height_Px() const = 0;
  virtual int Frame_Height_Px() const = 0;
  virtual int Frame_Width_Px() const = 0;
  // The window's screen: its width and the work-area height (screen less task bars), twips.
  virtual double Screen_Width() const = 0;
  virtual double Work_Area_Height() const = 0;
  virtual WorkArea Work_Area() const = 0;
};

// The splash window, shown during start-up and during a later connect search.
class Splash {
 public:
  virtual ~Splash() = default;
  virtual void Show() = 0;
  virtual void Set_Info(const char* text) = 0;  // lblInfo
  virtual void Unload() = 0;
};

}  // namespace core
