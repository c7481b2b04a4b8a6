/*
 * Holds the measures, type sizes, colours and table columns that the report's layout and drawing
 * share, so that both work from the same numbers.
 */
#pragma once

#include <QColor>
#include <QString>
#include <cstddef>
#include <string>

// The session report's measures (millimetres on the page), type sizes and colours.
namespace platform::report_style {

inline constexpr double kTopMm = 14;
inline constexpr double kTagStrip = 4;
// A greater height here moves down what follows on the first page and leaves less room there for
// the table.
inline constexpr double kBaseChart = 58;
inline constexpr double kNeedleChart = 34;
inline constexpr double kChartGap = 3;
inline constexpr double kTimeLabels = 8;
inline constexpr double kMotionStrip = 2.2;
inline constexpr double kGap = 4;
inline constexpr double kHeaderLabel = 18;
inline constexpr double kCounterLabel = 25;
inline constexpr double kBandLabel = 15;
inline constexpr double kBandTime = 22;
inline constexpr double kCellPad = 1.2;
inline constexpr std::size_t kMostNotesLinesFirst = 8;

inline constexpr double kTitlePt = 14;
inline constexpr double kTextPt = 8.5;
inline constexpr double kSmallPt = 7;

inline const QColor kInk(0, 0, 0);
inline const QColor kGrey(110, 110, 110);
inline const QColor kGrid(215, 215, 215);
inline const QColor kShade(238, 238, 238);
inline const QColor kBaseInk(20, 60, 150);
inline const QColor kNeedleInk(30, 110, 50);
inline const QColor kTagInk(190, 40, 30);
inline const QColor kMotion(250, 200, 140);
inline const QColor kBandBar(120, 150, 205);

// The tag table's columns, mm wide; the note takes what is left.
struct TableColumn {
  const char* title;
  double widthMm;
};
// The note stays last: Draw_Table takes the cells before it by index, and gives a width of 0 what
// the others leave, 80 mm out of 180.
inline constexpr TableColumn kTable[] = {
    {"Tag", 11}, {"Time", 15}, {"Base", 12}, {"Base change, 10 s", 36}, {"Largest fall, 5 s", 26},
    {"Note", 0}};

// Takes the bytes as UTF-8.
inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace platform::report_style
