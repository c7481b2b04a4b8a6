// hv3-tool library: the session library for scripts, the same store the window's Sessions
// list reads: index folders of recordings, search the sessions.
#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/app_folder.h"
#include "commands.h"
#include "library/folder_list.h"
#include "library/index_update.h"
#include "library/library_paths.h"
#include "library/session_time.h"
#include "platform/sqlite_session_index.h"

namespace {

constexpr const char* kUsage =
    "usage: hv3-tool library [--app-dir DIR] --index FOLDER...\n"
    "       hv3-tool library [--app-dir DIR] --search TEXT [--client NAME] [--from DAY]\n"
    "                        [--to DAY]\n"
    "  --index: adds the folders to the library and reads every recording there\n"
    "  --search: lists the sessions whose client, title, notes or tag texts hold every word of\n"
    "    TEXT (\"\" for all), one a line: start, length, audio, client, title, tags, file\n"
    "  --from, --to: days as YYYY-MM-DD, both included\n"
    "  --app-dir: the program's application folder (by default the one it chooses)\n";

// The default code 2 is for bad options and folders. Failures of the session store or of the
// folder list pass 1 instead.
int Fail(const std::string& message, int code = 2) {
  std::fprintf(stderr, "hv3-tool library: %s\n", message.c_str());
  return code;
}

// One field of a line: tabs and line breaks would split the line.
std::string Field(std::string text) {
  // Each such character becomes one space, so the text keeps its length. The parameter is a copy,
  // and the session it came from is unchanged.
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Rounds to the nearest second before splitting, so that the carry reaches minutes and hours:
// 3599500 ms becomes 3600 s and prints 1:00:00, while 3599499 ms becomes 3599 s and prints
// 0:59:59. Hours are not wrapped into days, so 100 hours print as 100:00:00.
std::string Length_Text(std::int64_t ms) {
  const std::int64_t s = (ms + 500) / 1000;
  char out[32];
  std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return out;
}

// What the command line asked for. search is optional because an empty text is a valid request
// that lists all sessions, and it must differ from no --search at all. Once Run_Library has
// checked the options, exactly one of index and search is in use.
struct Options {
  std::optional<std::string> appDir;
  std::vector<std::string> index;
  std::optional<std::string> search;
  library::SessionFilter filter;
};

// Says what a fresh database means; never anything of what it holds.
void Tell_Opening(const platform::Sqlite_Session_Index& store) {
  using Opening = platform::Sqlite_Session_Index::Opening;
  // Any other way of opening prints nothing. Both messages go to standard error, so the lines a
  // script reads from standard output stay free of them.
  if (store.How_Opened() == Opening::Missing) {
    std::fprintf(stderr,
                 "hv3-tool library: the session library %s was missing; it is made again from "
                 "the recordings\n",
                 store.Path().c_str());
  } else if (store.How_Opened() == Opening::Damaged) {
    std::fprintf(stderr,
                 "hv3-tool library: the session library %s could not be read (%s); it is made "
                 "again from the recordings\n",
                 store.Path().c_str(), store.Damage().c_str());
  }
}

}  // namespace

int Run_Library(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  Options o;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    const bool valued = arg == "--app-dir" || arg == "--search" || arg == "--client" ||
                        arg == "--from" || arg == "--to";
    // Guards each single argv[++i] below. --index is not among these options because it takes a
    // list and does its own bounds check.
    if (valued && i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
    if (arg == "--app-dir") {
      o.appDir = argv[++i];
    } else if (arg == "--search") {
      o.search = argv[++i];
    } else if (arg == "--client") {
      o.filter.client = argv[++i];
    } else if (arg == "--from" || arg == "--to") {
      const std::string day = argv[++i];
      // Both days are whole: --to runs to the midnight that ends it.
      const auto bound =
          arg == "--from" ? library::Local_Day_Start(day) : library::Local_Day_End(day);
      // No bound means that the text was not accepted as a day. The run stops rather than search
      // with that limit left out.
      if (!bound) return Fail(std::string(arg) + " takes a day as YYYY-MM-DD, not " + day);
      (arg == "--from" ? o.filter.from : o.filter.until) = *bound;
    } else if (arg == "--index") {
      while (i + 1 < argc && argv[i + 1][0] != '-') o.index.push_back(argv[++i]);
      // The list runs up to the next argument that begins with '-': "--index a b --app-dir d"
      // takes a and b. With nothing before that argument the list is still empty here.
      if (o.index.empty()) return Fail("--index needs at least one folder");
    } else {
      return Fail("unknown argument " + std::string(arg) + " (try --help)");
    }
  }
  // True when both or neither are given. With both, the two sides are false == false; with
  // neither, true == true. Only exactly one of them makes the sides differ and lets the run go on.
  if (o.index.empty() == !o.search)
    return Fail("give --index FOLDER... or --search TEXT (try --help)");

  // QCoreApplication keeps a reference to the count and uses the argument array for as long as it
  // lives. These locals are declared before it and so outlast it. The name is an array because the
  // arguments must be writable char pointers.
  int qtArgc = 1;
  char name[] = "hv3-tool";
  char* qtArgv[] = {name, nullptr};
  QCoreApplication qt(qtArgc, qtArgv);  // Qt SQL finds its driver through it
  // getenv returns null for a variable that is not set, and a std::string must not be made from
  // null, so an empty string takes its place below.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string appFolder =
      app::Choose_App_Folder({o.appDir, QCoreApplication::applicationDirPath().toStdString(),
                              xdg ? xdg : "", home ? home : ""});
  if (std::string why; !app::Make_App_Folder(appFolder, &why))
    return Fail("the application folder " + appFolder + " cannot be made: " + why);

  const library::LibraryPaths paths = library::Library_Paths(appFolder);
  // Opened only after the application folder has been made, since the database path is derived
  // from that folder.
  platform::Sqlite_Session_Index store(paths.db);
  if (!store.Usable()) return Fail("the session library cannot be opened: " + store.Failure(), 1);
  Tell_Opening(store);
  library::Folder_List folders(paths.folders);
  // Loaded before anything is added, so the update below covers the folders already listed as well
  // as the new ones.
  folders.Load();
  // For a search this list is empty, so the loop does nothing. The result of the write is looked
  // at only when Add returns true.
  for (const std::string& folder : o.index) {
    if (folders.Add(folder) && !folders.Last_Write())
      return Fail("the list of folders cannot be written: " + folders.Last_Write().reason, 1);
  }
  // The files are the truth: whatever changed since the last look is read before anything is
  // listed.
  bool refused = false;
  // Runs for a search as well as for --index. A refusal comes back through the flag and ends the
  // run before any counts or sessions are printed.
  const library::UpdateCounts counts = library::Update_Store(store, folders.Folders(), &refused);
  if (refused) return Fail("the session library refused the rows: " + store.Failure(), 1);
  // The summary is for --index alone, so that a search prints nothing but session lines on
  // standard output.
  if (!o.search) {
    std::printf("%zu recordings in %zu folders: %zu read, %zu gone", counts.found,
                folders.Folders().size(), counts.read, counts.removed);
    if (counts.unreadable) std::printf(", %zu could not be read", counts.unreadable);
    std::printf("\n");
    // Recordings that could not be read do not stop the indexing of the others, but they make the
    // status 1.
    return counts.unreadable ? 1 : 0;
  }
  o.filter.text = *o.search;
  const std::vector<library::ListedSession> found = store.Search(o.filter);
  // A search that matches nothing is a success with no output, so failure is asked of the store
  // and not judged from an empty list.
  if (store.Failed()) return Fail("the search failed: " + store.Failure(), 1);
  for (const library::ListedSession& s : found) {
    // Seven columns separated by tabs. Client, title and path may hold any character, so they pass
    // through Field to keep one session on one line.
    std::printf("%s\t%s\t%s\t%s\t%s\t%d\t%s\n", s.startedText.c_str(),
                Length_Text(s.durationMs).c_str(), s.audio ? "audio" : "-", Field(s.client).c_str(),
                Field(s.title).c_str(), s.tagCount, Field(s.path).c_str());
  }
  return 0;
}
