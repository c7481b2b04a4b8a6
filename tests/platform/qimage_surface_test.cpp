#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "platform/qimage_surface.h"

namespace {

using platform::QImage_Surface;

constexpr core::OleColour kWhite = 0xFFFFFF;
constexpr core::OleColour kBlue = 0xFF0000;
constexpr core::OleColour kRed = 0x0000FF;
constexpr core::OleColour kGreen = 0x00FF00;

QRgb Rgb(core::OleColour c) {
  return QImage_Surface::To_QColor(c).rgb();
}

QRgb At(const QImage_Surface& s, int x, int y) {
  return s.Image().pixel(x, y) | 0xFF000000u;
}

// A 200 x 200 surface, y up, -1..1 both ways, white.
struct SurfaceTest : ::testing::Test {
  SurfaceTest() : s(200, 200) {
    s.Set_Scale(-1, 1, 2, -2);
    s.Set_BackColor(kWhite);
  }
  QImage_Surface s;
};

TEST_F(SurfaceTest, UserCoordinatesGrowUpwardsWithNegativeHeight) {
  s.Set_DrawWidth(3);
  s.PSet(-0.5, 0.5, kRed);  // upper left quadrant
  EXPECT_EQ(At(s, 50, 50), Rgb(kRed));
  EXPECT_EQ(At(s, 50, 150), Rgb(kWhite));
}

TEST_F(SurfaceTest, ArcsStayOpenPieSlicesAndCirclesFill) {
  s.Set_FillStyle(core::FillStyle::Solid);
  s.Set_FillColor(kGreen);
  struct Case {
    const char* what;
    std::optional<double> start, end;
    QRgb inside;  // at (0.4, 0.4), within the first quadrant
  };
  const Case cases[] = {
      {"open arc", 0.0, 1.5707963, Rgb(kWhite)},
      {"arc with one radius", -0.00001, 1.5707963, Rgb(kWhite)},
      {"pie slice", -0.00001, -1.5707963, Rgb(kGreen)},
      {"whole circle", std::nullopt, std::nullopt, Rgb(kGreen)},
  };
  for (const Case& c : cases) {
    s.Cls();
    s.Set_DrawWidth(3);
    s.Circle(0, 0, 0.8, kBlue, c.start, c.end);
    EXPECT_EQ(At(s, 140, 60), c.inside) << c.what;
    // The arc runs counter-clockwise from +x: it passes 45 degrees, not the bottom.
    EXPECT_EQ(At(s, 156, 43), Rgb(kBlue)) << c.what;
    if (c.start) {
      EXPECT_EQ(At(s, 100, 180), Rgb(kWhite)) << c.what;
      EXPECT_EQ(At(s, 60, 60), Rgb(kWhite)) << c.what;  // other quadrants untouched
    }
  }
  s.Cls();
  s.Set_FillStyle(core::FillStyle::Transparent);
  s.Circle(0, 0, 0.8, kBlue);
  EXPECT_EQ(At(s, 100, 100), Rgb(kWhite));
}

TEST_F(SurfaceTest, CirclesAreNeverStretched) {
  // x units twice as long as y units: the radius is taken along x.
  QImage_Surface wide(200, 100);
  wide.Set_Scale(0, 0, 1, 1);
  wide.Set_BackColor(kWhite);
  wide.Set_FillStyle(core::FillStyle::Solid);
  wide.Set_FillColor(kRed);
  wide.Circle(0.5, 0.5, 0.2, kRed);  // 40 pixels round
  EXPECT_EQ(At(wide, 100, 50 + 36), Rgb(kRed));
  EXPECT_EQ(At(wide, 100 + 36, 50), Rgb(kRed));
  EXPECT_EQ(At(wide, 100, 50 + 44), Rgb(kWhite));
  EXPECT_EQ(At(wide, 100 + 44, 50), Rgb(kWhite));
}

TEST_F(SurfaceTest, DotIsDrawWidthPixelsAcross) {
  for (int width : {1, 4, 9}) {
    s.Cls();
    s.Set_DrawWidth(width);
    s.PSet(0, 0, kRed);
    int across = 0;
    for (int x = 80; x < 120; ++x) across += At(s, x, 100) == Rgb(kRed);
    EXPECT_NEAR(across, width, 1) << width;
  }
}

TEST_F(SurfaceTest, OpaqueSpacesEraseTextTransparentOnesDoNot) {
  auto Dark = [&] {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += qGray(At(s, x, y)) < 128;
    return n;
  };
  s.Set_Font("Aerial", 20, true, false);
  s.Set_ForeColor(0);
  s.Set_CurrentX(-0.9);
  s.Set_CurrentY(0.9);
  s.Print("WWW");
  const int written = Dark();
  EXPECT_GT(written, 50);
  s.Set_FontTransparent(true);
  s.Set_CurrentX(-0.9);
  s.Set_CurrentY(0.9);
  s.Print("                ");
  EXPECT_EQ(Dark(), written);
  s.Set_FontTransparent(false);
  s.Set_CurrentX(-0.9);
  s.Set_CurrentY(0.9);
  s.Print("                ");
  EXPECT_EQ(Dark(), 0);
}

TEST_F(SurfaceTest, TextWidthIsInSurfaceUnits) {
  s.Set_Font("Aerial", 12, false, false);
  const double narrow = s.TextWidth("12.5");
  EXPECT_GT(narrow, 0);
  s.Set_Scale(-2, 2, 4, -4);  // units half as long: the same text is twice as many units
  EXPECT_NEAR(s.TextWidth("12.5"), 2 * narrow, 1e-9);
  EXPECT_NEAR(s.TextWidth("12.512.5"), 4 * narrow, 1e-6);
}

TEST(SurfacePointsTest, PointsModeSpansTheSurfaceInPoints) {
  QImage_Surface bd(120, 60, 1.0, 96);
  bd.Set_ScaleMode_Points();
  EXPECT_DOUBLE_EQ(bd.ScaleWidth(), 90);
  EXPECT_DOUBLE_EQ(bd.ScaleHeight(), 45);
  bd.Set_Size_Pixels(240, 120);  // a new size keeps the unit
  EXPECT_DOUBLE_EQ(bd.ScaleHeight(), 90);
}

TEST(SurfaceSizeTest, BackColourRepaintsAndANewSizeKeepsOnlyIt) {
  QImage_Surface s(50, 40);
  s.Set_Scale(0, 0, 50, 40);
  s.Set_BackColor(kBlue);
  EXPECT_EQ(At(s, 49, 39), Rgb(kBlue));
  s.Set_DrawWidth(5);
  s.PSet(25, 20, kRed);
  s.Set_Size_Pixels(50, 40);  // the same size keeps the content
  EXPECT_EQ(At(s, 25, 20), Rgb(kRed));
  s.Set_Size_Pixels(60, 40);
  EXPECT_EQ(At(s, 25, 20), Rgb(kBlue));
  s.Set_BackColor(kGreen);
  EXPECT_EQ(At(s, 0, 0), Rgb(kGreen));
  EXPECT_EQ(At(s, 59, 39), Rgb(kGreen));
}

TEST(SurfaceDpiTest, HighDensityDrawsAtDevicePixels) {
  QImage_Surface s(100, 50, 2.0);
  s.Set_Scale(0, 0, 100, 50);
  s.Set_BackColor(kWhite);
  EXPECT_EQ(s.Image().width(), 200);
  EXPECT_EQ(s.Image().height(), 100);
  EXPECT_EQ(s.Width_Pixels(), 100);
  s.Set_DrawWidth(3);  // logical pixels
  s.Line(10, 25, 90, 25, kRed);
  int thick = 0;
  for (int y = 40; y < 60; ++y) thick += At(s, 100, y) == Rgb(kRed);
  EXPECT_NEAR(thick, 6, 1);
  // Text is sized in device pixels too: the same text is about as many units wide as at
  // ratio 1 (hinting differs a little between the two pixel sizes).
  QImage_Surface single(100, 50, 1.0);
  single.Set_Scale(0, 0, 100, 50);
  s.Set_Font("Aerial", 10, false, false);
  single.Set_Font("Aerial", 10, false, false);
  EXPECT_NEAR(s.TextWidth("Demo Mode") / single.TextWidth("Demo Mode"), 1, 0.06);
}

// Readouts reprint over themselves: blanks and then a new value, in large digits that come from
// rendered glyphs. Whatever came before, the picture is the one the last value gives on a
// fresh surface, and the digits are drawn as the font draws them.
TEST(SurfaceReadouts, AReprintedValueLooksAsOnAFreshSurface) {
  auto fresh = [] {
    auto surface = std::make_unique<QImage_Surface>(400, 200, 1.5);
    surface->Set_Scale(0, 0, 400, 200);
    surface->Set_BackColor(kWhite);
    surface->Set_Font("Aerial", 60, true, false);
    return surface;
  };
  auto print = [](QImage_Surface& s, const char* text, core::OleColour colour) {
    s.Set_ForeColor(colour);
    s.Set_CurrentX(10);
    s.Set_CurrentY(10);
    s.Print("        ");
    s.Set_CurrentX(10);
    s.Set_CurrentY(10);
    s.Print(text);
  };
  struct Step {
    const char* text;
    core::OleColour colour;
  };
  struct Case {
    std::vector<Step> before;
    bool coverBetween;  // a box drawn over the readout before the last value
    const char* last;
  };
  const Case cases[] = {
      {{{"8.88", kRed}}, false, "1.1"},    // wider before: nothing of it may remain
      {{{"1.1", kRed}}, false, "8.88"},    // narrower before
      {{{"5.55", kRed}}, false, "5.55"},   // the same digits, first in another colour
      {{{"-.--", kBlue}}, false, "6.50"},  // the start-up text
      // Digits left in place while others change around them, as a counter counts on.
      {{{"12.3", kGreen}, {"12.4", kGreen}, {"99.9", kGreen}}, false, "12.5"},
      {{{"99.9", kGreen}}, false, "100.0"},
      // Something else drawn over unchanged digits: they must come back.
      {{{"12.3", kGreen}}, true, "12.3"},
      {{{"12.3", kGreen}, {"12.4", kGreen}}, true, "12.5"},
  };
  for (const Case& c : cases) {
    auto reprinted = fresh();
    for (const Step& step : c.before) print(*reprinted, step.text, step.colour);
    if (c.coverBetween) reprinted->Box(20, 20, 150, 60, kBlue, true);
    print(*reprinted, c.last, kGreen);
    auto once = fresh();
    print(*once, c.last, kGreen);
    EXPECT_TRUE(reprinted->Image() == once->Image())
        << c.before.back().text << (c.coverBetween ? ", covered," : "") << " then " << c.last;
  }
  // The glyphs are the font's: the same text drawn directly by the toolkit inks the same
  // pixels, give or take its fraction of a pixel in placing them.
  auto s = fresh();
  print(*s, "3.05", 0);
  QImage direct(s->Image().size(), QImage::Format_RGB32);
  direct.setDotsPerMeterX(s->Image().dotsPerMeterX());
  direct.setDotsPerMeterY(s->Image().dotsPerMeterY());
  direct.fill(Qt::white);
  {
    QPainter p(&direct);
    QFont font(QStringLiteral("Aerial"));
    font.setPointSizeF(60);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(15, 15 + QFontMetricsF(font, &direct).ascent()), QStringLiteral("3.05"));
  }
  int ink = 0, differ = 0;
  for (int y = 0; y < direct.height(); ++y) {
    for (int x = 0; x < direct.width(); ++x) {
      const bool a = qGray(s->Image().pixel(x, y)) < 128;
      const bool b = qGray(direct.pixel(x, y)) < 128;
      ink += b;
      differ += a != b;
    }
  }
  EXPECT_GT(ink, 1000);
  EXPECT_LT(differ, ink / 10);
}

}  // namespace
