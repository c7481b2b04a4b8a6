#pragma once

#include <QMainWindow>
#include <QMenuBar>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/form_model.h"
#include "core/main_form.h"
#include "doubles/fake_window.h"
#include "platform/qimage_surface.h"
#include "platform/qt_form_binding.h"

namespace qt_tests {

// Fixed pixel metrics: 15 twips per pixel in both directions.
struct Fixed_Metrics : doubles::FakeWindow {
  Fixed_Metrics() {
    width = 9600;
    height = 7200;
    captionPx = menuPx = frameHPx = frameWPx = 0;
    screenWidth = 19200;
    workAreaHeight = 15360;
  }
};

// The main window's model shown by the binding on a real, shown (offscreen) window. Clicks and
// mouse events are logged as "name(index)" and "mouse name action button x y".
struct Bound_Form {
  core::FormModel model;
  Fixed_Metrics metrics;
  QMainWindow window;
  platform::QImage_Surface knobSurface;
  std::unique_ptr<platform::Qt_Form_Binding> binding;
  std::vector<std::string> log;

  Bound_Form() {
    core::Build_Main_Form(model);
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    binding = std::make_unique<platform::Qt_Form_Binding>(model, metrics);
    binding->Build(&window, window.menuBar(), client,
                   [this](const core::Control& c, QWidget*) -> platform::Picture {
                     if (c.name == "picKnob") return {nullptr, &knobSurface};
                     return {};
                   });
    binding->Set_Input({
        [this](const core::Control& c) {
          log.push_back(c.index >= 0 ? c.name + "(" + std::to_string(c.index) + ")" : c.name);
        },
        [this](const core::Control& c, core::MouseAction a, int button, double x, double y) {
          char text[96];
          std::snprintf(text, sizeof text, "mouse %s %d %d %g %g", c.name.c_str(),
                        static_cast<int>(a), button, x, y);
          log.push_back(text);
        },
    });
    window.resize(640, 480);
    window.show();
  }
};

}  // namespace qt_tests
