/*
 * Replays a byte stream and saves the meter panel as it looks at the end, with the chart below it
 * if asked for, as a PNG. Run_Render sets up Qt without a screen, puts the options into the
 * settings of the replay driver and then builds the display and the chart on the driver's state
 * and store. The replay draws on separate surfaces, which are joined into one picture only after
 * it has finished. Where the Qt headers are not found, a stub takes the place of all this and
 * returns 2.
 */
#include <cstdio>

#include "commands.h"

#if __has_include(<QImage>)

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/replay_driver.h"
#include "device/replay_options.h"
#include "device/stream_source.h"
#include "display/dial_geometry.h"
#include "display/meter_display.h"
#include "graph/chart_recorder.h"
#include "platform/qimage_surface.h"
#include "settings/derived_colours.h"
#include "tool_output.h"

namespace {

// Twips per pixel of the picture: the size a 96-DPI screen gives the panel's fonts.
constexpr double kTwipsPerPixel = 15;

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool render: %s\n", message.c_str());
  return 2;
}

// The toolkit's notices (such as a missing runtime folder) are not the tool's messages; only
// its errors get through.
void Quiet_Qt(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // Warnings are dropped along with debug and info messages.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "hv3-tool render: %s\n", text.toLocal8Bit().constData());
  }
}

// The replay records every sample; the picture needs none of them.
class Discard_Writer : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
};

// The whole text must be a number: from_chars stops at the first character it can't use, so "12px"
// fails the test of end. It does not depend on the locale, so the decimal sign is a point
// everywhere, and it takes no leading space or plus sign. The limits low and high are themselves
// allowed.
std::optional<double> Number(std::string_view text, double low, double high) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) {
    return std::nullopt;
  }
  return v;
}

// The optional members keep "not given" apart from a chosen value, so an option left out does not
// touch the replay's settings. paths holds STREAM first and OUT.png second.
struct Render_Options {
  device::Replay_Options replay;
  int width = 1200;
  int graph = 0;  // graph height step 1..5; 0 none
  double ratio = 1;
  std::optional<bool> grid;
  std::optional<int> needleWidth;  // 0 is "off"
  std::optional<core::WallClockTime> clock;
  std::vector<std::string> paths;
};

// The options that Parse handles itself; other names are left to the replay options. A new option
// needs an entry here as well as its branch in Parse, or the form "--name value" is reported as
// unknown.
constexpr std::string_view kOwnOptions[] = {"--width", "--graph",        "--scale",
                                            "--grid",  "--needle-width", "--clock"};

// "HH:MM" on the 24-hour clock.
std::optional<core::WallClockTime> Clock_Time(std::string_view text) {
  // Both parts need two digits: "07:05" passes and "7:05" does not.
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto hour = Number(text.substr(0, 2), 0, 23);
  const auto minute = Number(text.substr(3, 2), 0, 59);
  // Two characters can still be a fraction, such as ".5", which only the floor tests refuse.
  if (!hour || !minute || *hour != std::floor(*hour) || *minute != std::floor(*minute)) {
    return std::nullopt;
  }
  core::WallClockTime t;
  t.hour = static_cast<int>(*hour);
  t.minute = static_cast<int>(*minute);
  return t;
}

// The replay's own clock for the times, a fixed time of day for the clock face.
class Fixed_Wall_Clock : public core::Clock {
 public:
  // Keeps a reference, so the clock handed in must outlive this object. In Run_Render the driver
  // is declared earlier and so is destroyed later.
  Fixed_Wall_Clock(const core::Clock& clock, core::WallClockTime wall)
      : clock_(clock), wall_(wall) {}
  std::int64_t Now_Ms() const override { return clock_.Now_Ms(); }
  core::WallClockTime Wall_Now() const override { return wall_; }

 private:
  const core::Clock& clock_;
  core::WallClockTime wall_;
};

// Nothing when the options are fine; else the message.
std::optional<std::string> Parse(int argc, char** argv, Render_Options& out) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only text longer than "--" that begins with it is an option; a single "-" counts as a path.
    if (arg.size() <= 2 || arg.substr(0, 2) != "--") {
      out.paths.emplace_back(arg);
      continue;
    }
    std::string_view name = arg;
    std::string_view value;
    bool own = false;
    for (std::string_view o : kOwnOptions) own = own || name == o;
    // "--width=900" and "--width 900" mean the same. In the first form the name is not checked
    // here: one that matches no branch below ends up in Apply_Replay_Option.
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    } else if (!own && !device::Is_Replay_Option(name)) {
      return "unknown option " + std::string(name) + " (try --help)";
    } else if (i + 1 >= argc) {
      return std::string(name) + " needs a value";
    } else {
      value = argv[++i];
    }
    if (name == "--width") {
      const auto v = Number(value, 200, 8000);
      // Number works in doubles, so this test is what refuses 900.5; "900.0" and "9e2" are
      // accepted as 900.
      if (!v || *v != std::floor(*v)) return "--width must be a whole number of pixels, 200..8000";
      out.width = static_cast<int>(*v);
    } else if (name == "--graph") {
      const auto v = Number(value, 1, 5);
      if (!v || *v != std::floor(*v)) return "--graph must be a height step 1..5";
      out.graph = static_cast<int>(*v);
    } else if (name == "--scale") {
      const auto v = Number(value, 1, 4);
      if (!v) return "--scale must be a device pixel ratio 1..4 (1, 1.5, 2)";
      out.ratio = *v;
    } else if (name == "--grid") {
      if (value != "on" && value != "off") return "--grid must be on or off";
      out.grid = value == "on";
    } else if (name == "--needle-width") {
      const auto v = Number(value, 0, 8);
      if (!v || *v != std::floor(*v)) return "--needle-width must be 0..8 pixels (0: off)";
      out.needleWidth = static_cast<int>(*v);
    } else if (name == "--clock") {
      out.clock = Clock_Time(value);
      if (!out.clock) return "--clock must be a time HH:MM";
    } else {
      std::string error;
      if (!device::Apply_Replay_Option(name, value, out.replay, error)) return error;
    }
  }
  if (out.paths.size() != 2) return "expected STREAM and OUT.png (try --help)";
  return std::nullopt;
}

// The panel with the knob and the BD box over it, where the layout places them.
QImage Compose_Panel(const platform::QImage_Surface& panel, const platform::QImage_Surface& knob,
                     const platform::QImage_Surface& bd, const core::FormModel& form) {
  // copy() gives the result its own pixels, so the knob and the BD box are not painted into the
  // panel's surface.
  QImage out = panel.Image().copy();
  QPainter p(&out);
  const double ratio = panel.Device_Pixel_Ratio();
  const struct {
    const platform::QImage_Surface& surface;
    const char* name;
  } children[] = {{knob, "picKnob"}, {bd, "picBD"}};
  for (const auto& child : children) {
    const core::Control& c = form.Get(child.name);
    const display::PixelRect r = display::Panel_Child_Rect(
        panel.Width_Pixels(), panel.Height_Pixels(), c.left, c.top, c.width, c.height);
    // The place from the layout is multiplied by the device pixel ratio: at a ratio of 1.5, a
    // child at x 100 is drawn at 150.
    p.drawImage(QPointF(r.x * ratio, r.y * ratio), child.surface.Image());
  }
  return out;
}

}  // namespace

int Run_Render(int argc, char** argv) {
  // Looked for ahead of the real parsing, so that help is shown even when other arguments are
  // wrong.
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf(
          "usage: hv3-tool render %s [--width PX] [--graph 1..5] [--grid on|off]\n"
          "       [--needle-width 0..8] [--clock HH:MM] [--scale 1|1.5|2] STREAM OUT.png\n",
          device::kReplayOptionsUsage.data());
      return 0;
    }
  }
  Render_Options options;
  if (const auto error = Parse(argc, argv, options)) return Fail(*error);

  std::string error;
  const auto stream = device::Read_Stream(options.paths[0], error);
  if (!stream) return Fail(error);

  // Fonts need a GUI application; no screen is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Set before the application object exists, so that messages from its start-up pass through the
  // filter too.
  qInstallMessageHandler(Quiet_Qt);
  // QGuiApplication keeps using argc and argv for as long as it lives, so these locals must stand
  // before it. It gets only a program name, which keeps Qt from reading the tool's own options.
  int qtArgc = 1;
  char name[] = "hv3-tool";
  char* qtArgv[] = {name, nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  const int widthPx = options.width;
  // The panel keeps a shape of 1.6 to 1: the default width of 1200 gives a height of 750.
  const int heightPx = core::Round_Half_Even(widthPx / 1.6);
  // An inch has 1440 twips, so 15 to the pixel makes 96 DPI.
  const double dpi = 1440 / kTwipsPerPixel;
  platform::QImage_Surface panel(widthPx, heightPx, options.ratio, dpi);
  platform::QImage_Surface knob(1, 1, options.ratio, dpi);
  platform::QImage_Surface bd(1, 1, options.ratio, dpi);

  device::Replay_Driver driver(options.replay);
  // A reference into the driver's store, which the display and the chart are also given, so the
  // changes made through it reach both. The colours are worked out from these settings, so the
  // options have to be applied first.
  settings::Settings& s = driver.Store().settings;
  if (options.grid) s.GridVisible = *options.grid;
  if (options.needleWidth) s.Needle_Width = static_cast<std::int16_t>(*options.needleWidth);
  const Fixed_Wall_Clock fixedClock(driver.Clock(), options.clock.value_or(core::WallClockTime{}));
  // Only the time of day is fixed by --clock; Now_Ms still follows the replay, so timing is the
  // same with and without it.
  const core::Clock& faceClock =
      options.clock ? static_cast<const core::Clock&>(fixedClock) : driver.Clock();
  // The colours the window derives from the settings when it applies them.
  settings::Calc_Shadow_Color(driver.Store());
  driver.State().BdDimColour = settings::Calc_Dim_Color(driver.Store().settings);
  display::Meter_Display display(driver.State(), driver.Store(), driver.Form(), faceClock,
                                 {panel, knob, bd});
  // The same size in twips and in pixels: 1200 by 750 pixels is 18000 by 11250 twips.
  display.Set_Panel_Size(widthPx * kTwipsPerPixel, heightPx * kTwipsPerPixel, widthPx, heightPx);

  core::GraphSink* graphSink = nullptr;
  std::unique_ptr<platform::QImage_Surface> graphSurface;
  std::unique_ptr<graph::Chart_Recorder> chart;
  if (options.graph > 0) {
    s.GraphVisible = true;
    s.GraphHeight_Index.Set_Number(options.graph);
    // Each height step is a fifth of the panel's height: step 2 below a panel of 750 pixels makes
    // a chart of 300.
    graphSurface = std::make_unique<platform::QImage_Surface>(
        widthPx, core::Round_Half_Even(heightPx * options.graph / 5.0), options.ratio, dpi);
    chart = std::make_unique<graph::Chart_Recorder>(driver.State(), driver.Store(), *graphSurface);
    graphSink = chart.get();
  }

  Discard_Writer writer;
  // Without --graph the sink is still null here. The panel and the chart are set up between Start
  // and Run, before any of the stream is played.
  driver.Start(writer, &display, graphSink);
  display.Wire_Clock_Timer(driver.Clock());
  display.Draw_Panel();
  if (chart) chart->Init_Graph();
  driver.Run(*stream);

  QImage picture = Compose_Panel(panel, knob, bd, driver.Form());
  if (graphSurface) {
    // The chart's surface was made with the panel's width and ratio, so the panel's width is
    // enough for both.
    QImage both(picture.width(), picture.height() + graphSurface->Image().height(),
                QImage::Format_RGB32);
    QPainter p(&both);
    p.drawImage(0, 0, picture);
    p.drawImage(0, picture.height(), graphSurface->Image());
    // Painting has to end before the image is shared with picture.
    p.end();
    picture = both;
  }
  // The PNG is built in memory first, so a failure to encode it leaves OUT untouched.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return Fail("cannot write " + options.paths[1]);
  if (!Write_Tool_Output(options.paths[1], std::string_view(png.constData(), png.size()), error)) {
    return Fail("cannot write " + options.paths[1] + ": " + error);
  }
  return 0;
}

#else

// Has the same signature as the real command, so the command table links in both builds.
int Run_Render(int, char**) {
  std::fprintf(stderr, "hv3-tool render: not available in a build without the Qt layer\n");
  return 2;
}

#endif
