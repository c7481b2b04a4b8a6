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

}  // namespace
