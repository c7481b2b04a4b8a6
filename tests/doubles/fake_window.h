#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/window.h"

namespace doubles {

// A window whose frame, metrics and screen are plain values. Setting a size raises the resize
// callback at once, as the toolkit's resize event would.
class FakeWindow : public core::Window {
 public:
  double left = 0, top = 0, width = 16120, height = 10735;
  core::WindowState state = core::WindowState::Normal;
  double tppX = 15, tppY = 15;
  int captionPx = 23, menuPx = 20, frameHPx = 3, frameWPx = 4;  // 735 and 120 twips
  double screenWidth = 28800, workAreaHeight = 30000;
  double workAreaLeft = 0, workAreaTop = 0;  // the work area is screenWidth wide
  std::function<void()> onResize;
  std::vector<std::string> log;  // "left", "top", "width", "height", "state" as they are set
  std::vector<std::string>* echo = nullptr;  // also told when the left edge is set

  double Left() const override { return left; }
  double Top() const override { return top; }
  double Width() const override { return width; }
  double Height() const override { return height; }
  void Set_Left(double v) override {
    left = v;
    log.push_back("left");
    if (echo) echo->push_back("window placed");
  }
  void Set_Top(double v) override { top = v, log.push_back("top"); }
  void Set_Width(double v) override { Resize(width, v, "width"); }
  void Set_Height(double v) override { Resize(height, v, "height"); }
  core::WindowState State() const override { return state; }
  void Set_State(core::WindowState s) override { state = s, log.push_back("state"); }
  double Twips_Per_Pixel_X() const override { return tppX; }
  double Twips_Per_Pixel_Y() const override { return tppY; }
  int Caption_Height_Px() const override { return captionPx; }
  int Menu_Height_Px() const override { return menuPx; }
  int Frame_Height_Px() const override { return frameHPx; }
  int Frame_Width_Px() const override { return frameWPx; }
  double Screen_Width() const override { return screenWidth; }
  double Work_Area_Height() const override { return workAreaHeight; }
  core::WorkArea Work_Area() const override {
    return {workAreaLeft, workAreaTop, screenWidth, workAreaHeight};
  }

 private:
  void Resize(double& field, double v, const char* what) {
    log.push_back(what);
    const bool changed = field != v;
    field = v;
    if (changed && onResize) onResize();
  }
};

}  // namespace doubles
