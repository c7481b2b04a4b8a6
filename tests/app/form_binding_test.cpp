#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <functional>

#include "app/qt_fixture.h"

namespace {

using qt_tests::Bound_Form;

std::string Key(const core::Control& c) {
  return c.index >= 0 ? c.name + "(" + std::to_string(c.index) + ")" : c.name;
}

// What one menu entry shows: "caption|enabled|checked", "caption|hidden" (Qt counts a hidden
// action as disabled, so its own flag cannot be seen), "-" for a separator line.
std::string Entry(bool separator, const std::string& caption, bool visible, bool enabled,
                  bool checked) {
  if (separator) return visible ? "-" : "-|hidden";
  if (!visible) return caption + "|hidden";
  return caption + "|" + (enabled ? "on" : "off") + "|" + (checked ? "checked" : "");
}

std::string Shown(const QAction* a) {
  return Entry(a->isSeparator(), a->text().toStdString(), a->isVisible(), a->isEnabled(),
               a->isChecked());
}

std::string Expected(const core::Control& c) {
  return Entry(c.kind == core::ControlKind::Separator, c.caption, c.visible, c.enabled, c.checked);
}

// The menus as Qt shows them, and as the model says, each as "parent > entry" lines in order.
std::vector<std::string> Qt_Tree(const QMenuBar* bar) {
  std::vector<std::string> lines;
  std::function<void(const QList<QAction*>&, const std::string&)> walk =
      [&](const QList<QAction*>& actions, const std::string& parent) {
        for (const QAction* a : actions) {
          lines.push_back(parent + " > " + Shown(a));
          if (a->menu()) walk(a->menu()->actions(), a->text().toStdString());
        }
      };
  walk(bar->actions(), "");
  return lines;
}

std::vector<std::string> Model_Tree(const core::FormModel& model) {
  std::vector<std::string> lines;
  std::function<void(const std::string&, const std::string&)> walk =
      [&](const std::string& key, const std::string& caption) {
        for (const core::Control& c : model.Controls()) {
          if (c.parent != key) continue;
          if (c.kind != core::ControlKind::Menu && c.kind != core::ControlKind::Separator) continue;
          lines.push_back(caption + " > " + Expected(c));
          walk(Key(c), c.caption);
        }
      };
  walk("", "");
  return lines;
}

TEST(FormBinding, MenuBarShowsTheModelsTreeInOrder) {
  Bound_Form f;
  const std::vector<std::string> shown = Qt_Tree(f.window.menuBar());
  const std::vector<std::string> expected = Model_Tree(f.model);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << "entry " << i;
  // A few landmarks, so a model and binding wrong in the same way still fail.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), " > &File|on|");
  const auto has = [&](const std::string& line) {
    return std::find(shown.begin(), shown.end(), line) != shown.end();
  };
  EXPECT_TRUE(has("&Colours > -"));
  EXPECT_TRUE(has("Graph > Grid|on|checked"));
  EXPECT_TRUE(has("&Help > Help|on|"));
  EXPECT_TRUE(has("&Port > None|off|"));
  EXPECT_TRUE(has("&Port > Comm16:|hidden"));
  EXPECT_TRUE(has("&Settings > Needle  BD Counter|hidden"));
}

TEST(FormBinding, ClicksReachTheWindowWithTheirIndex) {
  Bound_Form f;
  f.binding->Action("mnuViewDialType", 2)->trigger();
  f.binding->Action("mnuExit")->trigger();
  QTest::mouseClick(f.binding->Widget("cmdExit"), Qt::LeftButton);
  auto* freeze = static_cast<QCheckBox*>(f.binding->Widget("chkFreeze"));
  QTest::mouseClick(freeze, Qt::LeftButton, {}, QPoint(5, freeze->height() / 2));
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"mnuViewDialType(2)", "mnuExit", "cmdExit", "chkFreeze"}));
}

TEST(FormBinding, TheModelDecidesWhatAClickLeavesShown) {
  Bound_Form f;
  // Nothing handles these clicks here, so the mark and the tick Qt made are taken back.
  QAction* graph = f.binding->Action("mnuViewGraph");
  graph->trigger();
  EXPECT_FALSE(graph->isChecked());
  auto* freeze = static_cast<QCheckBox*>(f.binding->Widget("chkFreeze"));
  QTest::mouseClick(freeze, Qt::LeftButton, {}, QPoint(5, freeze->height() / 2));
  EXPECT_FALSE(freeze->isChecked());
  // When the handler marks the item, the mark stays.
  f.binding->Set_Input(
      {[&f](const core::Control& c) { f.model.Set_Checked(f.model.Id(c.name, c.index), true); },
       {}});
  graph->trigger();
  EXPECT_TRUE(graph->isChecked());
}

TEST(FormBinding, ModelChangesShowAtOnce) {
  Bound_Form f;
  f.model.Set_Checked("mnuGraphGrid", false);
  f.model.Set_Enabled("mnuFile", false);
  f.model.Set_Visible("mnuSetNeedleBD", true);
  f.model.Check_Only("mnuViewDialType", 1);
  f.model.Set_Caption("lblLoadedFile", "<b>5-Oct-10 14.07.09.hvd");
  f.model.Set_ToolTip(f.model.Id("mnuConnectionPortComm", 3), "/dev/ttyUSB2");
  f.model.Set_Enabled("cmdPlay", true);
  f.model.Set_Value(f.model.Id("chkFreeze"), 1);
  f.model.Set_Visible("fraRecord", false);
  f.model.Set_ForeColour(f.model.Id("lblTagNumber"), 255);

  EXPECT_FALSE(f.binding->Action("mnuGraphGrid")->isChecked());
  EXPECT_FALSE(f.binding->Action("mnuFile")->isEnabled());
  EXPECT_TRUE(f.binding->Action("mnuSetNeedleBD")->isVisible());
  EXPECT_FALSE(f.binding->Action("mnuViewDialType", 0)->isChecked());
  EXPECT_TRUE(f.binding->Action("mnuViewDialType", 1)->isChecked());
  // Shown as written, never as markup.
  const auto* loaded = static_cast<QLabel*>(f.binding->Widget("lblLoadedFile"));
  EXPECT_EQ(loaded->text(), "<b>5-Oct-10 14.07.09.hvd");
  EXPECT_EQ(loaded->textFormat(), Qt::PlainText);
  EXPECT_EQ(f.binding->Action("mnuConnectionPortComm", 3)->toolTip(), "/dev/ttyUSB2");
  EXPECT_TRUE(f.binding->Widget("cmdPlay")->isEnabled());
  EXPECT_TRUE(static_cast<QCheckBox*>(f.binding->Widget("chkFreeze"))->isChecked());
  EXPECT_FALSE(f.binding->Widget("fraRecord")->isVisible());
  EXPECT_EQ(f.binding->Widget("lblTagNumber")->palette().color(QPalette::WindowText),
            QColor(255, 0, 0));
  EXPECT_EQ(f.window.windowTitle(), "hv3 Zovoziv");
}

// A caption wider than its label's design width is fitted (a smaller font) or cut short with an
// ellipsis; it never reaches past the label into the control beside it.
// A grey button's tool tip is the model's reason, asked when it shows; an enabled one shows its
// own.
TEST(FormBinding, AGreyButtonShowsWhyItIsGrey) {
  Bound_Form f;
  f.model.Set_Why_Disabled([](const core::Control& c) {
    return c.name == "cmdRecord" ? std::string("No meter is connected") : std::string();
  });
  QWidget* rec = f.binding->Widget("cmdRecord");
  const auto hover = [&] {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), rec->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(rec, &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string("(none)");
  };
  f.model.Set_Enabled("cmdRecord", false);
  EXPECT_EQ(hover(), "No meter is connected");
  f.model.Set_ToolTip(f.model.Id("cmdRecord"), "Starts a recording");
  EXPECT_EQ(hover(), "No meter is connected");
  f.model.Set_Enabled("cmdRecord", true);
  EXPECT_EQ(hover(), "Starts a recording");
  QToolTip::hideText();
}

// So does a grey menu item, when the pointer rests on it in its open menu.
TEST(FormBinding, AGreyMenuItemShowsWhyItIsGrey) {
  Bound_Form f;
  f.model.Set_Why_Disabled([](const core::Control& c) {
    return c.name == "mnuRecReport" ? std::string("Load or record a recording first")
                                    : std::string();
  });
  QAction* item = f.binding->Action("mnuRecReport");
  QMenu* menu = f.binding->Action("mnuRecording")->menu();
  ASSERT_NE(menu, nullptr);
  menu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const auto hover = [&] {
    QToolTip::hideText();
    const QPoint at = menu->actionGeometry(item).center();
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string("(none)");
  };
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(hover(), "Load or record a recording first");
  f.model.Set_ToolTip(f.model.Id("mnuRecReport"), "A page about the session");
  f.model.Set_Enabled("mnuRecReport", true);
  EXPECT_EQ(hover(), "A page about the session");
  menu->hide();
  QToolTip::hideText();
}

TEST(FormBinding, LabelCaptionsKeepWithinTheirDesignWidth) {
  Bound_Form f;
  struct Case {
    const char* label;
    std::string caption;
    bool whole;  // shown in full, if in a smaller font
  };
  const Case cases[] = {
      {"lblRecordMode", "Manual", true},
      {"lblRecordMode", "Auto Name", true},
      {"lblRecordMode", "Auto Save", true},
      {"lblRecordMode", "Capture", true},
      {"lblLoadedFile", std::string(120, 'w') + ".hvd", false},
  };
  for (const Case& c : cases) {
    f.model.Set_Caption(c.label, c.caption);
    const auto* label = static_cast<QLabel*>(f.binding->Widget(c.label));
    const int drawn = QFontMetrics(label->font()).horizontalAdvance(label->text());
    EXPECT_LE(drawn, label->width()) << c.caption;
    EXPECT_EQ(label->width(), qRound(f.model.Get(c.label).width / 15)) << c.caption;
    EXPECT_EQ(label->text() == QString::fromStdString(c.caption), c.whole)
        << c.caption << " shown as " << label->text().toStdString();
  }
  EXPECT_LE(f.binding->Widget("lblRecordMode")->geometry().right(),
            f.binding->Widget("lblTagNumber")->geometry().left());
}

TEST(FormBinding, GeometryInTwipsAndInPanelUnits) {
  Bound_Form f;
  // At 15 twips a pixel: a 9600 x 6000 twip panel is 640 x 400 pixels, spanning x -1000..1000
  // and y 1200 down to -50.
  f.model.Set_Geometry(f.model.Id("picMeterPanel"), 0, 0, 9600, 6000);
  f.model.Set_Geometry(f.model.Id("fraRecord"), 0, 6000, 9600, 1215);
  EXPECT_EQ(f.binding->Widget("picMeterPanel")->geometry(), QRect(0, 0, 640, 400));
  EXPECT_EQ(f.binding->Widget("fraRecord")->geometry(), QRect(0, 400, 640, 81));
  // Design positions inside the frame are twips.
  EXPECT_EQ(f.binding->Widget("cmdPlay")->geometry(), QRect(224, 48, 73, 25));
  // Pictures on the panel sit and size in panel units; the check box keeps its twip size.
  EXPECT_EQ(f.binding->Widget("picKnob")->geometry(), QRect(16, 272, 96, 96));
  f.model.Set_Geometry(f.model.Id("chkFreeze"), 350, 80, 1335, 300);
  EXPECT_EQ(f.binding->Widget("chkFreeze")->geometry(), QRect(432, 358, 89, 20));
  // A new panel size moves its children with it.
  f.model.Set_Geometry(f.model.Id("picMeterPanel"), 0, 0, 4800, 3000);
  EXPECT_EQ(f.binding->Widget("picKnob")->geometry(), QRect(8, 136, 48, 48));
}

// A control the layout shrank shows its font shrunk as much: its own font, or the one it
// inherits; back at full size it inherits again.
TEST(FormBinding, AShrunkControlShowsItsFontShrunk) {
  Bound_Form f;
  QWidget* play = f.binding->Widget("cmdPlay");
  QWidget* exit = f.binding->Widget("cmdExit");
  const double inherited = exit->parentWidget()->font().pointSizeF();
  ASSERT_GT(inherited, 0);
  EXPECT_DOUBLE_EQ(play->font().pointSizeF(), 12);
  EXPECT_TRUE(play->font().bold());

  f.model.Set_Scale(f.model.Id("cmdPlay"), 0.5);
  f.model.Set_Scale(f.model.Id("cmdExit"), 0.5);
  EXPECT_DOUBLE_EQ(play->font().pointSizeF(), 6);
  EXPECT_TRUE(play->font().bold());
  EXPECT_DOUBLE_EQ(exit->font().pointSizeF(), inherited / 2);

  f.model.Set_Scale(f.model.Id("cmdExit"), 1);
  EXPECT_FALSE(exit->testAttribute(Qt::WA_SetFont));
  EXPECT_DOUBLE_EQ(exit->font().pointSizeF(), inherited);
}

TEST(FormBinding, MouseOnAPictureArrivesInItsUserCoordinates) {
  Bound_Form f;
  f.model.Set_Geometry(f.model.Id("picMeterPanel"), 0, 0, 9600, 6000);
  f.knobSurface.Set_Scale(-1, 1, 2, -2);
  QWidget* knob = f.binding->Widget("picKnob");
  ASSERT_EQ(knob->size(), QSize(96, 96));
  QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(72, 24));
  QTest::mouseRelease(knob, Qt::RightButton, {}, QPoint(0, 96));
  // QTest moves the pointer to each place first; the moves are not what is checked here.
  std::erase_if(f.log, [](const std::string& line) { return line.starts_with("mouse picKnob 1"); });
  ASSERT_EQ(f.log.size(), 2u) << ::testing::PrintToString(f.log);
  // (72, 24) of 96 x 96 is (0.5, 0.5) in a -1..1 square with y upwards.
  EXPECT_EQ(f.log[0], "mouse picKnob 0 1 0.5 0.5");
  EXPECT_EQ(f.log[1], "mouse picKnob 2 2 -1 -1");
}

// The panel's colours behind the Freeze box (and a label's) must fill the control, whichever
// palette role its style paints the background from.
TEST(FormBinding, OwnColoursFillTheControls) {
  Bound_Form f;
  f.model.Set_Geometry(f.model.Id("picMeterPanel"), 0, 0, 9600, 6000);
  f.model.Set_Geometry(f.model.Id("chkFreeze"), 350, 80, 1335, 300);
  const core::OleColour teal = core::Make_Colour(44, 169, 153);
  f.model.Set_BackColour(f.model.Id("chkFreeze"), teal);
  f.model.Set_BackColour(f.model.Id("lblTagNumber"), teal);
  for (const char* name : {"chkFreeze", "lblTagNumber"}) {
    QWidget* w = f.binding->Widget(name);
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() / 2), QColor(44, 169, 153)) << name;
  }
}

}  // namespace

// The model's focus moves the keyboard focus: REC gives it to STOP, STOP gives it back.
TEST(FormBinding, TheModelsFocusIsTheWidgetsFocus) {
  Bound_Form f;
  f.window.activateWindow();
  if (!QTest::qWaitForWindowActive(&f.window)) GTEST_SKIP() << "no active window here";
  QWidget* stop = f.binding->Widget("cmdStop");
  f.model.Set_Enabled("cmdStop", false);
  f.model.Set_Focus("cmdStop");
  EXPECT_FALSE(stop->hasFocus()) << "a disabled button cannot hold it";
  f.model.Set_Enabled("cmdStop", true);
  EXPECT_TRUE(stop->hasFocus()) << "taken once enabled";
  f.model.Set_Focus("frmMain");
  EXPECT_FALSE(stop->hasFocus());
}
