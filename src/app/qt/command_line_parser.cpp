/*
 * Turns the argument list into a ParsedCommandLine without changing the list. Registers the
 * program's own options next to a hidden table of toolkit options, lets QCommandLineParser split
 * the arguments, and then either builds a one-line usage error or copies the values out. A failed
 * parse is reported before help or version is looked at; values and the file count are checked
 * after them. The helpers reword the parser's complaints with the option spelled as it was typed.
 */
#include "app/qt/command_line_parser.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <string_view>

namespace app {
namespace {

// The options QGuiApplication, QApplication and the X11 platform read from the command line;
// they take them out of argv themselves, but must not be refused here first.
struct ToolkitOption {
  const char* name;
  // Decides whether the next argument belongs to the option. Were it false for style, "-style
  // fusion a.hvd" would count fusion as a second recording and be refused.
  bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowtitle", true},
    {"qwindowicon", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The length is passed because a string_view need not end in a zero byte.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) {
  return text.toStdString();
}

// The argument as the user typed it that names `name` (the parser reports bare names).
std::string Typed(const std::vector<std::string>& args, const QString& name) {
  // For "-foo=1" the parser reports foo; the loop strips dashes and value, matches it, and returns
  // "-foo". If nothing matches, the dashes are made up from the name's length.
  const std::string bare = S(name);
  for (const std::string& a : args) {
    std::string_view v = a;
    if (!v.starts_with('-')) continue;
    std::string_view n = v.substr(v.starts_with("--") ? 2 : 1);
    n = n.substr(0, n.find('='));
    if (n == bare) return std::string(v.substr(0, v.find('=')));
  }
  return (bare.size() == 1 ? "-" : "--") + bare;
}

// The parser's own message for a value missing or not wanted, in the program's words.
std::string Value_Fault(const std::vector<std::string>& args, const QCommandLineParser& parser,
                        const std::vector<QCommandLineOption>& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (!a.starts_with('-') || a == "--") continue;
    std::string_view n = a.substr(a.starts_with("--") ? 2 : 1);
    const bool hasValue = n.find('=') != std::string_view::npos;
    n = n.substr(0, n.find('='));
    for (const QCommandLineOption& o : options) {
      if (!o.names().contains(Q(n))) continue;
      const std::string typed(a.substr(0, a.find('=')));
      if (o.valueName().isEmpty() && hasValue) return "option '" + typed + "' takes no value";
      // Without "=", an option takes whatever argument follows, so its value can only be missing
      // when it stands last: a closing "--port" gives "option '--port' needs a value".
      if (!o.valueName().isEmpty() && !hasValue && i + 1 == args.size()) {
        return "option '" + typed + "' needs a value";
      }
    }
  }
  // Fallback when no argument explains the failure: the final full stop goes and the first letter
  // becomes small, to fit the other one-line errors.
  QString text = parser.errorText();
  if (text.endsWith('.')) text.chop(1);
  if (!text.isEmpty()) text[0] = text[0].toLower();
  return S(text);
}

}  // namespace

ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args) {
  QCommandLineParser parser;
  // -platform is one option, as the toolkit reads it, not -p -l -a ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption appDir(QStringLiteral("app-dir"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N=PATH"));
  const QCommandLineOption ports(QStringLiteral("ports"), QString(), QStringLiteral("LIST"));
  std::vector<QCommandLineOption> options = {help, version, appDir, port, ports};
  for (const ToolkitOption& t : kToolkitOptions) {
    // An empty value name makes the option a plain switch; Value_Fault reads the same property to
    // tell the two kinds apart.
    QCommandLineOption o(QString::fromLatin1(t.name), QString(),
                         t.takesValue ? QStringLiteral("VALUE") : QString());
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    options.push_back(o);
  }
  for (const QCommandLineOption& o : options) parser.addOption(o);
  parser.addPositionalArgument(QStringLiteral("FILE.hvd"), QString(), QStringLiteral("[FILE.hvd]"));

  // The parser skips the first entry as the program name, which args does not hold; without this
  // the first real argument would be lost.
  QStringList list{QStringLiteral("hv3-zovoziv")};
  for (const std::string& a : args) list << Q(a);
  if (!parser.parse(list)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Usage_Error("unknown option '" + Typed(args, parser.unknownOptionNames().first()) +
                         "'");
    }
    return Usage_Error(Value_Fault(args, parser, options));
  }

  ParsedCommandLine result;
  // Returning here means "--help --port=bad" still shows the help, since port values are checked
  // further down.
  if (parser.isSet(help)) {
    result.action = ParsedCommandLine::Action::Help;
    result.output = Usage_Text();
    return result;
  }
  if (parser.isSet(version)) {
    result.action = ParsedCommandLine::Action::Version;
    result.output = Version_Text();
    return result;
  }
  CommandLine& o = result.options;
  if (parser.isSet(appDir)) {
    // The last of several wins. "--app-dir=" passes the parser with an empty value, so it is
    // caught here.
    const QString dir = parser.values(appDir).constLast();
    if (dir.isEmpty()) return Usage_Error("option '--app-dir' needs a folder");
    o.appDir = S(dir);
  }
  // Unlike the other options, each --port given counts, kept in order; the first bad one ends the
  // parse.
  for (const QString& value : parser.values(port)) {
    auto parsed = Parse_Port(S(value));
    if (!parsed) {
      return Usage_Error("bad value '" + S(value) +
                         "' for '--port': expected N=PATH with N from 1 to 16");
    }
    o.ports.push_back(std::move(*parsed));
  }
  if (parser.isSet(ports)) o.portsList = S(parser.values(ports).constLast());
  if (parser.isSet(QStringLiteral("platform"))) o.platform = S(parser.value("platform"));
  if (parser.isSet(QStringLiteral("display"))) o.display = S(parser.value("display"));
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    return Usage_Error("one recording at a time: " + std::to_string(files.size()) + " files given");
  }
  if (files.size() == 1) {
    // An empty argument still counts as a positional one, so it is refused instead of passing for
    // no file.
    if (files.first().isEmpty()) return Usage_Error("the name of the file to load is empty");
    o.file = S(files.first());
  }
  return result;
}

}  // namespace app
