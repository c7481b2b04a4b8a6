#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/application.h"
#include "app/qt/command_line_parser.h"
#include "app/qt/instance_link.h"
#include "app/qt/logo.h"
#include "app/shell/app_folder.h"
#include "app/shell/display_choice.h"
#include "app/shell/main_window.h"
#include "core/app_folder_lock.h"
#include "core/instance_handover.h"
#include "core/program_info.h"
#include "platform/wayland_display.h"
#include "platform/x_display.h"

namespace {
// How long a second start waits for the running instance to take its file.
constexpr int kHandOverWaitMs = 3000;
}  // namespace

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
    std::fprintf(stderr, "hv3-zovoziv: %s\n", error.c_str());
    return 2;
  }
  for (const auto& [number, path] : parsed.options.ports) ports.Set_Path(number, path);
  std::optional<platform::X_Display_Hold> display;
  const auto answers = [&display](const char* name) {
    display.emplace(name);
    return display->Answers();
  };
  const app::CommandLine& options = parsed.options;
  app::DisplaySettings displaySettings = app::Display_Settings_Of_Process(argc, argv);
  // The toolkit's -display names the X display in place of $DISPLAY.
  if (options.display) displaySettings.display = options.display->c_str();
  if (options.platform) displaySettings.platformOption = options.platform->c_str();
  const app::DisplayProbes probes{answers, platform::Wayland_Answers,
                                  platform::Wayland_Plugin_Installed};
  if (const auto problem = app::Display_Problem(displaySettings, probes)) {
    std::fprintf(stderr, "hv3-zovoziv: %s\n", problem->c_str());
    return 2;
  }

  QApplication qtApp(argc, argv);
  display.reset();  // the toolkit's own connection keeps the server from resetting now
  QApplication::setApplicationName(QStringLiteral("hv3-zovoziv"));
  QApplication::setApplicationVersion(QString::fromLatin1(core::kVersionNumbers));
  // Lets the desktop match the windows to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("hv3-zovoziv"));
  QApplication::setWindowIcon(app::Logo_Icon());  // every window and box of the program
  QApplication::setQuitOnLastWindowClosed(false);

  const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string folder =
      app::Choose_App_Folder({parsed.options.appDir, exeDir, xdg ? xdg : "", home ? home : ""});
  // Started from a desktop menu nobody reads stderr, so messages are shown as well.
  const auto tell = [](const std::string& text, bool fatal) {
    std::fprintf(stderr, "hv3-zovoziv: %s\n", text.c_str());
    const QString title = QString::fromUtf8(core::kProgramTitle);
    if (fatal) {
      QMessageBox::critical(nullptr, title, QString::fromStdString(text));
    } else {
      QMessageBox::warning(nullptr, title, QString::fromStdString(text));
    }
  };
  if (std::string why; !app::Make_App_Folder(folder, &why)) {
    tell("The application folder " + folder + " cannot be created: " + why + ".", true);
    return 1;
  }
  // The file by its full name: the load runs after the program has changed its folder, or in
  // the instance already running.
  std::string file;
  if (options.file) {
    std::error_code ec;
    file = std::filesystem::absolute(*options.file, ec).lexically_normal().string();
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string socketProblem;
  const auto socket = core::Instance_Socket(runtime ? runtime : "", folder, &socketProblem);
  core::App_Folder_Lock lock;  // held until the program ends
  switch (lock.Take(folder)) {
    case core::App_Folder_Lock::Result::Held:
      break;
    case core::App_Folder_Lock::Result::Busy:
      // The instance that holds the folder loads the file and comes to the front.
      if (socket && app::Hand_Over(socket->path, file, kHandOverWaitMs, &socketProblem)) return 0;
      tell(core::Already_Running_Text(folder) + ", and it could not be reached: " + socketProblem,
           true);
      return 1;
    case core::App_Folder_Lock::Result::Failed:
      tell("The application folder " + folder + " cannot be locked: " + lock.Reason(), true);
      return 1;
  }
  const std::vector<std::string> shipped = {exeDir, exeDir + "/../" HV3_INSTALL_DATADIR};
  for (const std::string& problem : app::Provide_Shipped_Files(folder, shipped))
    tell(problem, false);

  app::Application application(folder, std::move(ports));
  application.Window().Set_Named_Port(app::Named_Port(options));
  // A second start on this folder reaches this one through the socket; without it, it says
  // that this one runs, as before.
  app::Instance_Server server(
      [&application](const std::string& path) { application.Open_Handed_File(path); });
  if (!socket || !core::Make_Private_Folder(socket->folder, &socketProblem) ||
      !server.Listen(socket->path, &socketProblem)) {
    std::fprintf(stderr, "hv3-zovoziv: a second start cannot hand its file over: %s\n",
                 socketProblem.c_str());
  }
  application.Window().Open_When_Ready(file);
  return application.Run();
}
