#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "doubles/tool_run.h"

namespace {

// hv3-tool render in a scratch folder holding a short stream.
class RenderTool : public doubles::ToolRun {
 protected:
  void SetUp() override {
    ToolRun::SetUp();
    std::string frames;
    for (int i = 0; i < 8; ++i) frames += "P8000\r";
    Write("s.txt", frames);
  }

  int Run(const std::string& args, std::string* err = nullptr) const {
    const doubles::ToolOutcome o = ToolRun::Run("render " + args);
    if (err != nullptr) *err = o.err;
    return o.exitCode;
  }
};

TEST_F(RenderTool, BadOptionsAndFilesExitTwoWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--colour red s.txt out.png", "unknown option --colour"},
      {"--width 50 s.txt out.png", "--width"},
      {"--width wide s.txt out.png", "--width"},
      {"--graph 9 s.txt out.png", "--graph"},
      {"--dial 7 s.txt out.png", "dial"},
      {"s.txt", "expected STREAM and OUT.png"},
      {"missing.txt out.png", "missing.txt"},
      {"s.txt /nonexistent-folder/out.png", "cannot write"},
      {"--grid maybe s.txt out.png", "--grid"},
      {"--needle-width 9 s.txt out.png", "--needle-width"},
      {"--clock 24:00 s.txt out.png", "--clock"},
      {"--clock 9:30 s.txt out.png", "--clock"},
      {"--scale 0.5 s.txt out.png", "--scale"},
      // A device is written directly, never replaced by a plain file.
      {"s.txt /dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.args, &err), 2) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(RenderTool, WritesThePanelAfterTheLastSample) {
  ASSERT_EQ(Run("--dial 1 --width 400 s.txt out.png"), 0);
  QImage png((dir_ / "out.png").c_str());
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.width(), 400);
  EXPECT_EQ(png.height(), 250);
  // Eight samples are within the SET flash: the lamp shows the default SET colour (green).
  const int lampX = static_cast<int>(std::lround((-252.0 + 1000) / 2000 * 400));
  const int lampY = static_cast<int>(std::lround((1200 - 1030.0) / 1250 * 250));
  EXPECT_EQ(png.pixelColor(lampX, lampY), QColor(0, 255, 0));
  // The bottom corner is panel.
  EXPECT_EQ(png.pixelColor(395, 245), png.pixelColor(5, 245));
  EXPECT_NE(png.pixelColor(5, 245), QColor(0, 255, 0));
}

// Each drawing option changes the picture it is about, and only that; --scale draws the same
// panel on more device pixels.
TEST_F(RenderTool, OptionsDrawEachStateOfThePanel) {
  const std::string base = "--dial 2 --width 400 --graph 2";
  auto render = [&](const std::string& extra, const char* name) {
    EXPECT_EQ(Run(base + " " + extra + " s.txt " + name), 0) << extra;
    return QImage((dir_ / name).c_str());
  };
  const QImage plain = render("--grid off --needle-width 2 --clock 03:00", "plain.png");
  ASSERT_FALSE(plain.isNull());
  const int panelHeight = 250;
  // Rows of the panel and of the strip differ where each option draws.
  auto differs = [&](const QImage& other, int fromRow, int toRow) {
    for (int y = fromRow; y < toRow; ++y) {
      for (int x = 0; x < plain.width(); ++x) {
        if (plain.pixel(x, y) != other.pixel(x, y)) return true;
      }
    }
    return false;
  };
  const QImage grid = render("--grid on --needle-width 2 --clock 03:00", "grid.png");
  EXPECT_FALSE(differs(grid, 0, panelHeight));
  EXPECT_TRUE(differs(grid, panelHeight, plain.height()));
  const QImage wide = render("--grid off --needle-width 8 --clock 03:00", "wide.png");
  EXPECT_TRUE(differs(wide, 0, panelHeight));
  EXPECT_FALSE(differs(wide, panelHeight, plain.height()));
  const QImage late = render("--grid off --needle-width 2 --clock 09:30", "late.png");
  // The clock sits in the top right corner, above y = 850 of the panel.
  EXPECT_TRUE(differs(late, 0, panelHeight * 350 / 1250));
  EXPECT_FALSE(differs(late, panelHeight * 350 / 1250, plain.height()));
  const QImage twice = render("--grid off --needle-width 2 --clock 03:00 --scale 2", "x2.png");
  EXPECT_EQ(twice.width(), 2 * plain.width());
  EXPECT_EQ(twice.height(), 2 * plain.height());
  const QImage half = render("--grid off --needle-width 2 --clock 03:00 --scale 1.5", "x15.png");
  EXPECT_EQ(half.width(), 600);
}

}  // namespace
