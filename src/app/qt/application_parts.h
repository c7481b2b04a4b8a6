#pragma once

#include <fstream>
#include <memory>

#include "app/qt/application.h"
#include "app/qt/desktop_links.h"
#include "app/qt/input_pipe.h"
#include "app/qt/key_preview.h"
#include "app/qt/main_form_window.h"
#include "app/qt/notes_window_widget.h"
#include "app/qt/session_library.h"
#include "app/qt/sessions_window.h"
#include "app/qt/signal_watch.h"
#include "app/qt/splash_window.h"
#include "app/shell/main_window.h"
#include "platform/audio_sound_device.h"
#include "platform/paint_turn.h"
#include "platform/qimage_surface.h"
#include "platform/qt_clock.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_form_binding.h"
#include "platform/qt_report_drawing.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_timers.h"
#include "platform/qt_window.h"
#include "settings/settings.h"

namespace app {

// Every object of the program, in the order they are built (and destroyed in reverse).
struct Application::Parts : core::WindowHost {
  Parts(std::string appFolder, platform::Port_Table ports);
  void Quit() override;
  void Show_About() override;
  void Show_Sessions() override;
  bool Box_Open() const override;
  void Show_Notes() override { notesWidget.Open(); }
  // The pictures take the pixel ratio and logical DPI of the window's screen (their content is
  // lost; the layout pass that follows repaints it).
  void Follow_Screen();

  platform::Qt_Clock clock;
  platform::Qt_Timers timers;
  platform::Paint_Turn paintTurn;  // before the windows whose drawing it shows
  platform::Qt_Dialogs dialogs;
  Splash_Window splashWidget;
  platform::Qt_Splash splash;
  Main_Form_Window mainWidget;
  platform::Qt_Window window;
  platform::Qt_Serial_Port serial;
  platform::SoundDevice audio;
  Qt_Program_Launcher programs;
  Qt_Document_Opener documents;
  platform::Qt_Report_Drawing reports;
  platform::QImage_Surface picMeterPanel, picKnob, picBD, picGraph, picFilePosition;
  settings::SettingsStore store;
  Main_Window main;
  Notes_Window_Widget notesWidget;
  platform::Qt_Form_Binding binding;
  Key_Preview keys;
  Signal_Watch signalWatch;
  Session_Library library;
  std::unique_ptr<Sessions_Window> sessions;  // made when first asked for
  std::ofstream playLog;                      // HV3_PLAY_LOG
  std::unique_ptr<Input_Pipe> input;          // HV3_INPUT
  bool quit = false;
};

}  // namespace app
