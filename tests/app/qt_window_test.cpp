/*
 * Checks the adapter that reports a QMainWindow's size in twips, frame included, against what Qt
 * itself measures. The fixture counts the adapter's two callbacks, and the tests compare those
 * counts around showing, resizing and maximising. Frame sizes can be compared exactly only once
 * the window has been exposed, so the size test waits for that first.
 */
#include "platform/qt_window.h"

#include <gtest/gtest.h>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

namespace {

// The adapter is declared after the window, so it is destroyed first, while the window it was
// given still exists.
struct Framed : ::testing::Test {
  QMainWindow window;
  int metrics = 0;
  int resizes = 0;
  std::unique_ptr<platform::Qt_Window> adapter;
  void SetUp() override {
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QWidget);
    window.setMinimumSize(1, 1);
    adapter = std::make_unique<platform::Qt_Window>(&window, window.menuBar());
    adapter->Set_On_Metrics_Changed([this] { ++metrics; });
    adapter->Set_On_Resize([this] { ++resizes; });
  }
};

TEST_F(Framed, PixelsAreTwipsAtTheScreensLogicalDpi) {
  const QScreen* screen = window.screen();
  // A twip is 1/1440 inch, so a screen of 96 dpi gives 15 twips per pixel.
  EXPECT_DOUBLE_EQ(adapter->Twips_Per_Pixel_X(), 1440.0 / screen->logicalDotsPerInchX());
  EXPECT_DOUBLE_EQ(adapter->Screen_Width(),
                   screen->geometry().width() * adapter->Twips_Per_Pixel_X());
  EXPECT_DOUBLE_EQ(adapter->Work_Area_Height(),
                   screen->availableGeometry().height() * adapter->Twips_Per_Pixel_Y());
}

TEST_F(Framed, ASizeSetBeforeTheFrameIsKnownIsTheFrameSizeAfterwards) {
  // Before it is shown the frame is only estimated; the stored frame size must come out
  // exactly, or it would drift by the estimate's error on every run.
  const double tpp = adapter->Twips_Per_Pixel_X();
  adapter->Set_Width(640 * tpp);
  adapter->Set_Height(480 * tpp);
  EXPECT_EQ(metrics, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_GE(metrics, 1) << "the first show measures the borders again";
  EXPECT_DOUBLE_EQ(adapter->Width(), 640 * tpp);
  EXPECT_DOUBLE_EQ(adapter->Height(), 480 * adapter->Twips_Per_Pixel_Y());
  EXPECT_EQ(adapter->Menu_Height_Px(), window.menuBar()->height());
  // Client width plus both side borders must add up to the requested 640 pixels.
  const QMargins m = adapter->Frame_Margins();
  EXPECT_EQ(window.width() + m.left() + m.right(), 640);
}

TEST_F(Framed, ResizesAndStateChangesAreReported) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Showing the window may already have reported resizes, so only growth from here on counts.
  const int before = resizes;
  adapter->Set_Width(adapter->Width() + 300);
  EXPECT_GT(resizes, before);
  adapter->Set_State(core::WindowState::Maximised);
  EXPECT_EQ(adapter->State(), core::WindowState::Maximised);
}

}  // namespace
