/*
 * Pins down the text that tells a user why a button or menu entry is grey, at two levels. The
 * first test hands hand-built sets of flags to Why_Disabled and compares the answer by control
 * name. The second writes a configuration, loads the real window through ShellRig, clicks a save
 * mode and reads the tool tips back from the form. An empty string stands for "usable" in both, so
 * the tables also state which controls must not give a reason.
 */
#include "recorder/why_disabled.h"

#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"

namespace {

using testing_shell::ShellRig;
using testing_shell::Test_Name;
using testing_shell::Write_File;

TEST(WhyDisabled, EachGreyButtonSaysWhatWouldMakeItUsable) {
  using recorder::DisabledCause;
  const DisabledCause demo{};
  // The flags are filled by position, so reordering the fields of DisabledCause would silently
  // turn these rows into other cases. The second flag brings up the folder message, but only with
  // the first one set: {false, true, ...} below still answers that no meter is connected.
  const DisabledCause meterNoFolder{true, true, false, false, false};
  const DisabledCause meterHeld{true, false, false, false, true};
  // Differs from meterHeld in the third flag alone, so that flag by itself turns the empty answers
  // for cmdPlay, cmdSave and mnuRecReport into the STOP message.
  const DisabledCause recording{true, false, true, false, true};
  // The first flag is off here, yet cmdRecord must answer with the playback message: a running
  // playback is named before a missing meter.
  const DisabledCause playing{false, false, false, true, true};
  const struct {
    const char* name;
    DisabledCause cause;
    const char* why;
  } cases[] = {
      {"cmdRecord", demo, "No meter is connected"},
      {"cmdRecord", meterNoFolder, "Choose a save folder with DIR first"},
      {"cmdRecord", {false, true, false, false, false}, "No meter is connected"},
      {"cmdRecord", meterHeld, ""},
      {"cmdPlay", demo, "Load or record a recording first"},
      {"cmdPlay", meterHeld, ""},
      {"cmdSave", demo, "Load or record a recording first"},
      {"cmdSave", meterHeld, ""},
      {"cmdPlay", recording, "Recording: STOP ends it first"},
      {"cmdSave", recording, "Recording: STOP ends it first"},
      {"cmdLoad", recording, "Recording: STOP ends it first"},
      {"cmdRecord", playing, "Playing: STOP ends it first"},
      {"cmdLoad", playing, "Playing: STOP ends it first"},
      {"cmdStop", demo, "Nothing is recording or playing"},
      {"cmdStop", recording, ""},
      {"cmdExit", demo, ""},
      {"mnuRecExport", demo, "Load or record a recording first"},
      {"mnuRecReport", demo, "Load or record a recording first"},
      {"mnuRecReport", meterHeld, ""},
      {"mnuRecReport", recording, "Recording: STOP ends it first"},
      {"mnuRecReport", playing, "Playing: STOP ends it first"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recorder::Why_Disabled(c.name, c.cause), c.why) << c.name;
  }
}

// Three lines, each ended by CR LF: the quoted ini path, a 0 and the port. Port 3 gives "path", 0
// and 3.
std::string Cfg_Text(const std::string& iniPath, int port) {
  return "\"" + iniPath + "\"\r\n0\r\n" + std::to_string(port) + "\r\n";
}

// The tool tips the window really shows, in the states a first run meets.
TEST(WhyDisabled, TheWindowShowsTheReasonOfEachGreyButton) {
  const struct {
    const char* what;
    bool meter;
    int mode;  // mnuRecSaveMode: 1 Manual, 2 Auto Name
    const char* rec;
    const char* play;
    const char* save;
  } cases[] = {
      // Save As and DIR stay enabled here.
      {"demo, Manual", false, 1, "No meter is connected", "Load or record a recording first", ""},
      {"demo, Auto Name", false, 2, "No meter is connected", "Load or record a recording first",
       ""},
      {"meter, Auto Name without a folder", true, 2, "Choose a save folder with DIR first",
       "Load or record a recording first", ""},
      {"meter, Manual", true, 1, "", "Load or record a recording first", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRig rig(Test_Name());
    if (c.meter) {
      // The file has to be there before rig.Load() builds the window. Its port 3 must match the
      // port marked present on the next line.
      Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 3));
      rig.serial.Set_Present(3, true);
      rig.serial.Set_Answer([](doubles::ScriptedSerialPort& p, int, const std::string& text) {
        // Only this exact command gets an answer; other text sent to the port stays unanswered.
        if (text == "V\r") p.Feed("V,HV40-0042,1.2,3.4.1\r");
      });
    }
    app::Main_Window& w = rig.Load();
    w.Click("mnuRecSaveMode", c.mode);
    core::FormModel& form = w.Form();
    const auto shown = [&](const char* name) { return form.Shown_ToolTip(form.Id(name)); };
    EXPECT_EQ(shown("cmdRecord"), c.rec);
    EXPECT_EQ(shown("cmdPlay"), c.play);
    EXPECT_EQ(shown("cmdSave"), c.save);
    EXPECT_EQ(shown("mnuRecReport"), "Load or record a recording first");
    // Ties text to state: cmdRecord must be enabled exactly when its expected reason is empty, so
    // a reason on a usable button fails as well as a grey one without a reason.
    EXPECT_EQ(form.Get("cmdRecord").enabled, *c.rec == '\0');
  }
}

}  // namespace
