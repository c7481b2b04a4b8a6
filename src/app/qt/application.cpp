#include "app/qt/application.h"
#include <chrono>

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdlib>

#include "app/qt/about_box.h"
#include "app/qt/application_parts.h"
#include "platform/surface_widget.h"
#include "recorder/notes_window.h"
#include "recorder/player.h"
#include "recorder/recorder.h"

namespace app {
namespace {

// In the order of the surfaces in Parts.
const char* const kPictureNames[] = {"picMeterPanel", "picKnob", "picBD", "picGraph",
                                     "picFilePosition"};

Platform Platform_Of(Application::Parts& p) {
  return Platform{
      p.clock,     p.timers,   p.dialogs,         p.window,
      p.splash,    p.serial,   p.audio,           p.programs,
      p.documents, p.reports,  p.picMeterPanel,   p.picKnob,
      p.picBD,     p.picGraph, p.picFilePosition, p.audio.Spool_Path("WavFile").string()};
}

}  // namespace

Application::Parts::Parts(std::string appFolder, platform::Port_Table ports)
    : splash(&splashWidget, splashWidget.Info()),
      window(&mainWidget, mainWidget.menuBar()),
      serial(std::move(ports)),
      audio(appFolder),
      main(Platform_Of(*this), store, std::move(appFolder), *this),
      notesWidget(main.Notes(), &mainWidget),
      binding(main.Form(), window),
      keys(
          &mainWidget, [this](int keyCode) { main.Form_KeyDown(keyCode); },
          [this] { main.Form_KeyUp(); }),
      signalWatch([this] {
        // A box waiting for an answer (the connect search's Retry / Cancel during the load, a
        // file dialog) would hold the close for ever: a signal closes it, and the search takes
        // no answer from a box closed so.
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (auto* dialog = qobject_cast<QDialog*>(w);
              dialog && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
          }
        }
        main.Request_Close(true);
      }),
      library(main.App_Folder(), dialogs, [this] {
        return std::vector<std::string>{store.settings.SavePath, store.settings.LoadPath};
      }) {
  library.Set_On_Change([this](bool rowsChanged) {
    if (sessions) sessions->Library_Changed(rowsChanged);
  });
  dialogs.Set_Parent(&mainWidget);
  audio.Remove_Leftovers();  // the folder's lock is ours

  platform::QImage_Surface* surfaces[] = {&picMeterPanel, &picKnob, &picBD, &picGraph,
                                          &picFilePosition};
  binding.Build(&mainWidget, mainWidget.menuBar(), mainWidget.Client(),
                [&](const core::Control& c, QWidget* parent) -> platform::Picture {
                  for (std::size_t i = 0; i < std::size(kPictureNames); ++i) {
                    if (c.name != kPictureNames[i]) continue;
                    auto* widget = new platform::Surface_Widget(*surfaces[i], parent);
                    // The Exit button lies over the panel's corner; Qt does not paint a
                    // sibling again over a widget that paints opaquely, so after a redraw of
                    // the panel (or the BD box under it) the button would vanish.
                    if (c.name == "picMeterPanel" || c.parent == "picMeterPanel") {
                      widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
                    }
                    // What a sample draws reaches the screen in the turn that read it.
                    paintTurn.Attach(*surfaces[i], widget);
                    return {widget, surfaces[i]};
                  }
                  return {};
                });

  // Every path from the Qt windows into the main window.
  binding.Set_Input({
      [this](const core::Control& c) { main.Click(c.name, c.index); },
      [this](const core::Control& c, core::MouseAction action, int button, double x, double y) {
        main.Mouse(c.name, action, button, x, y);
      },
  });
  window.Set_On_Resize([this] { main.Form_Resize(); });
  main.Recorder().Notes().Add_Observer([this] {
    if (notesWidget.isVisible()) notesWidget.Refresh();
  });
  window.Set_On_Metrics_Changed([this] {
    Follow_Screen();
    binding.Apply_All();
    main.Measure_Window_Borders_And_Resize();
  });
  mainWidget.Set_On_Close([this] { main.Request_Close(false); });
  Follow_Screen();
  // HV3_PLAY_LOG=FILE: each sample a playback draws, as its time stamp and the audio clock just
  // after it was drawn (ms), for measuring how closely the needle follows the sound; then the
  // monotonic clock (s), which other processes read too, so that a script can set the drawing
  // beside what it heard.
  if (const char* log = std::getenv("HV3_PLAY_LOG"); log != nullptr && *log != 0) {
    playLog.open(log, std::ios::out | std::ios::trunc);
    main.Player().Set_Sample_Log([this](std::int32_t timeMs, double clockMs) {
      const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
      playLog << timeMs << ',' << clockMs << ',' << std::fixed << now.count() << std::defaultfloat
              << '\n'
              << std::flush;
    });
  }
  // HV3_INPUT=FIFO: keys and clicks from a script, where the display takes none (Input_Pipe).
  if (const char* pipe = std::getenv("HV3_INPUT"); pipe != nullptr && *pipe != 0) {
    input = std::make_unique<Input_Pipe>(pipe, &mainWidget, binding);
  }
}

void Application::Parts::Quit() {
  quit = true;
  if (sessions) sessions->hide();
  mainWidget.hide();
  splashWidget.hide();
  // Outside the event loop (a test driving the program's events itself) there is nothing to
  // leave, and telling Qt to quit then would end every later modal box at once.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void Application::Parts::Show_About() {
  About_Box box(
      main.About_Box(), [this] { main.cmdSysInfo_Click(); }, &mainWidget);
  box.exec();
}

void Application::Parts::Show_Sessions() {
  // The folders saved to and loaded from since the last pass are looked at now, not a minute on.
  if (!library.Started()) {
    library.Start();
  } else {
    library.Rescan();
  }
  if (!sessions) {
    sessions = std::make_unique<Sessions_Window>(
        library, Sessions_Window::Opening{
                     [this](std::string* why) { return main.Session_Open_Offered(why); },
                     [this](const std::string& path) { return main.Open_Session(path); },
                     [this] {
                       mainWidget.raise();
                       mainWidget.activateWindow();
                     }});
  }
  sessions->Show_Now();
}

bool Application::Parts::Box_Open() const {
  return QApplication::activeModalWidget() != nullptr;
}

void Application::Parts::Follow_Screen() {
  const QScreen* screen =
      mainWidget.screen() ? mainWidget.screen() : QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  for (const char* name : kPictureNames) {
    if (auto* widget = dynamic_cast<platform::Surface_Widget*>(binding.Widget(name))) {
      widget->Follow_Device_Pixel_Ratio();
      widget->Surface().Set_Logical_Dpi(dpi);
    }
  }
}

Application::Application(std::string appFolder, platform::Port_Table ports)
    : parts_(std::make_unique<Parts>(std::move(appFolder), std::move(ports))) {}

Application::~Application() = default;

bool Application::Start() {
  Parts& p = *parts_;
  p.main.Main([&p] {
    if (p.quit) return;
    p.mainWidget.show();
    // Shown windows take the keyboard, as the window manager would give it; without one (a
    // bare X server) nothing else would.
    p.mainWidget.activateWindow();
    // The library reads its folders in the background once the window is on the screen: its
    // database opens a turn later, not in front of the window's first paint, and finds the
    // save and load folders of the settings the load has read.
    QTimer::singleShot(0, &p.mainWidget, [&p] {
      if (!p.quit && !p.library.Started()) p.library.Start();
    });
  });
  return !p.quit;
}

int Application::Run() {
  const int code = Start() ? QApplication::exec() : 0;
  // A session config or settings file that could not be stored is a failed run.
  return code == 0 && parts_->main.Saves_Failed() ? 1 : code;
}

void Application::Open_Handed_File(const std::string& path) {
  Parts& p = *parts_;
  // To the front first, so that a box or note the load shows lies over the window.
  if (p.mainWidget.isVisible()) {
    p.mainWidget.setWindowState((p.mainWidget.windowState() & ~Qt::WindowMinimized) |
                                Qt::WindowActive);
    p.mainWidget.raise();
    p.mainWidget.activateWindow();
  }
  p.main.Open_When_Ready(path);
}

Main_Window& Application::Window() {
  return parts_->main;
}
Main_Form_Window& Application::Main_Widget() {
  return parts_->mainWidget;
}

}  // namespace app
