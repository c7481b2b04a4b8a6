#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt/application.h"
#include "app/qt/logo.h"
#include "app/qt/playback_log.h"
#include "app/shell/app_folder.h"
#include "app/shell/command_line.h"
#include "app/shell/main_window.h"
#include "app/shell/program_info.h"
#include "recorder/player.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::Parse_Command_Line(args);
  if (parsed.action != app::ParsedCommandLine::Action::Run) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  platform::Port_Table ports;
  std::string error;
  if (parsed.options.portsList && !ports.Apply_Ports_Option(*parsed.options.portsList, error)) {
    std::fprintf(stderr, "hv3-zovoziv: --ports: %s\n", error.c_str());
    return 2;
  }
  for (const auto& [number, path] : parsed.options.ports) ports.Set_Path(number, path);

  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hv3-zovoziv"));
  QApplication::setApplicationVersion(QString::fromLatin1(app::kVersionNumbers));
  // Lets the desktop match the windows to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("hv3-zovoziv"));
  QApplication::setWindowIcon(app::Logo_Icon());  // every window and box of the program
  QApplication::setQuitOnLastWindowClosed(false);

  const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string folder =
      app::Choose_App_Folder({parsed.options.appDir, exeDir, xdg ? xdg : "", home ? home : ""});
  const std::vector<std::string> shipped = {exeDir, exeDir + "/../" HV3_INSTALL_DATADIR};
  if (!app::Provide_Shipped_Files(folder, shipped)) {
    // Started from a desktop menu nobody reads stderr, so the message is shown as well.
    const std::string text = "The application folder " + folder + " cannot be created.";
    std::fprintf(stderr, "hv3-zovoziv: %s\n", text.c_str());
    QMessageBox::critical(nullptr, QString::fromUtf8(app::kProgramTitle),
                          QString::fromStdString(text));
    return 1;
  }

  app::Application application(folder, std::move(ports));
  app::Playback_Log playbackLog;
  if (playbackLog.Is_Open()) {
    application.Window().Player().Set_Sample_Log(
        [&playbackLog](std::int32_t timeMs, double clockMs) {
          playbackLog.Drawn(timeMs, clockMs);
        });
  }
  return application.Run();
}
