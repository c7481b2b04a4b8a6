/*
 * Handles the recorder part of the form: showing or hiding it, the audio choice and the save mode.
 * The click handlers write the choice into the settings store and bring the form's controls in
 * line with it. Showing the panel runs the save mode and audio handlers again with the stored
 * settings, so it passes through the same checks as a click. The save mode handler also tries out
 * the save folder and clears the path when that fails.
 */
#include "recorder/recording_panel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/owned_file.h"
#include "core/program_info.h"

namespace recorder {
namespace {

// The closing slash matters because names are appended as they are: "/rec" and "temp.hvd" would
// join to "/rectemp.hvd". A folder that cannot be examined gives false, not an exception, and a
// link to a folder counts as one.
bool Is_Save_Folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && path.back() == '/' && std::filesystem::is_directory(path, ec);
}

}  // namespace

int Load_Fault_Number(const core::FileStatus& status) {
  return status.error == core::kNotRegularFile   ? EINVAL
         : status.error == core::kIsSymbolicLink ? ELOOP
                                                 : status.error;
}

// Writes error and description only on failure. An empty file is a success with length 0, so
// callers must test the optional itself, not the length.
std::optional<std::uintmax_t> Companion_File_Length(const std::string& path, int& error,
                                                    std::string& description) {
  if (const core::FileStatus there = core::Check_Regular_Or_Missing(path, core::Links::Follow);
      !there) {
    error = Load_Fault_Number(there);
    description = there.reason;
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  if (!ec) return length;
  // A missing file's 2 (ENOENT) becomes 53 here, while a refused access keeps its own 13.
  error = ec == std::errc::no_such_file_or_directory ? kLoadFileNotFound : ec.value();
  description = ec.message();
  return std::nullopt;
}

bool Create_Empty_File(const std::string& path) {
  // Not truncated: a recording the user saved as "temp" in the save folder must survive the
  // test. A pipe there must not hang it, nor a link make it create a file elsewhere.
  const core::OpenedFile file = core::Open_Owned_File(path, O_WRONLY | O_CREAT);
  // A failed close also fails the test; close is reached only with an open descriptor.
  return file.status.Ok() && ::close(file.fd) == 0;
}

// All but the creator are held by reference, so they must outlive the panel. The creator must not
// be an empty function, since calling one throws.
Recording_Panel::Recording_Panel(core::FormModel& form, engine::MeterState& state,
                                 settings::SettingsStore& store, core::AudioDevice& audio,
                                 core::Dialogs& dialogs, core::LayoutSink& layout,
                                 core::RecordingFileOwner& recording,
                                 EmptyFileCreator createEmptyFile)
    : form_(form),
      state_(state),
      store_(store),
      audio_(audio),
      dialogs_(dialogs),
      layout_(layout),
      recording_(recording),
      createEmptyFile_(std::move(createEmptyFile)) {}

// Port 3 in mode 2 with an empty SavePath gives false; in mode 1 it gives true. The folder is not
// tried here: mnuRecSaveMode_Click empties SavePath when its test fails, which turns this false
// outside mode 1.
bool May_Offer_Rec(const settings::SettingsStore& store) {
  const settings::Settings& s = store.settings;
  return store.session.CommPortNumber != 0 && (s.RecordingMode_Index == 1 || !s.SavePath.empty());
}

void Draw_Play_Range(core::Surface& bar, const engine::MeterState& state,
                     const Bar_Overview& overview) {
  bar.Cls();
  bar.Set_ForeColor(Recording_Panel::kButtonShadow);
  bar.Box(state.SelectionStart, 0, state.SelectionEnd, 100, std::nullopt, true);
  bar.Set_CurrentX(state.SelectionStart);
  overview.Draw(bar);
}

void Recording_Panel::mnuViewRecording_Click() {
  settings::Settings& s = store_.settings;
  s.RecordVisible = !s.RecordVisible;
  const core::ControlId frame = form_.Id("fraRecord");
  const core::ControlId bar = form_.Id("picFilePosition");
  auto setHeight = [&](core::ControlId id, double height) {
    const core::Control& c = form_.Get(id);
    form_.Set_Geometry(id, c.left, c.top, c.width, height);
  };
  const bool shown = s.RecordVisible;
  form_.Set_Enabled("mnuRecording", shown);
  form_.Set_Checked("mnuViewRecording", shown);
  setHeight(bar, shown ? kPositionBarHeight : 0);
  form_.Set_Visible(bar, shown);
  setHeight(frame, shown ? kFrameHeight : 0);
  form_.Set_Visible(frame, shown);
  form_.Set_Enabled(frame, shown);
  if (!shown) {
    for (const char* button : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave", "cmdLoad"}) {
      form_.Set_Enabled(button, false);
    }
    audio_.Send("close WavFile", nullptr);
    recording_.Close_Recording_File();
    form_.Set_Caption("lblLoadedFile", kNoFileLoaded);
    Forget_Recording();
  } else {
    // Provisional: the save mode handler below takes REC away again when its mode needs a folder
    // and none is usable.
    if (store_.session.CommPortNumber != 0) form_.Set_Enabled("cmdRecord", true);
    for (const char* button : {"cmdStop", "cmdPlay", "cmdSave"}) form_.Set_Enabled(button, false);
    form_.Set_Enabled("cmdLoad", true);
    Forget_Recording();
    // The order counts: this handler enables cmdSave in modes 2 to 4, and the audio handler that
    // follows disables it again through Set_Empty_State. Neither audio handler touches REC, so
    // what the mode decided about it stands.
    mnuRecSaveMode_Click(s.RecordingMode_Index);
    form_.Set_ToolTip(form_.Id("lblRecordMode"), s.SavePath);
    if (s.AudioEnable) {
      mnuRecAudioOn_Click();
    } else {
      mnuRecAudioOff_Click();
    }
    form_.Set_Visible("chkOveride", false);
  }
  // Comes after both branches, once the new heights and visibility are set.
  layout_.Form_Resize();
}

void Recording_Panel::Forget_Recording() {
  recording_.Forget_Recording();
}

// Leaves cmdRecord as it is: REC depends on the port and the save mode, not on what is loaded.
void Recording_Panel::Set_Empty_State() {
  for (const char* button : {"cmdStop", "cmdPlay", "cmdSave"}) form_.Set_Enabled(button, false);
  form_.Set_Enabled("cmdLoad", true);
  Forget_Recording();
  form_.Set_Caption("lblLoadedFile", kNoFileLoaded);
}

void Recording_Panel::mnuRecAudioOn_Click() {
  form_.Set_Checked("mnuRecAudioOn", true);
  form_.Set_Checked("mnuRecAudioOff", false);
  store_.settings.AudioEnable = true;
  audio_.Send("close WavFile", nullptr);
  Set_Empty_State();
}

// The panel is emptied before the clock file is looked at, so any message comes after the buttons
// are settled. A missing file does not undo the choice: AudioEnable stays false.
void Recording_Panel::mnuRecAudioOff_Click() {
  form_.Set_Checked("mnuRecAudioOn", false);
  form_.Set_Checked("mnuRecAudioOff", true);
  store_.settings.AudioEnable = false;
  Set_Empty_State();
  Check_Clock_File();
}

// Playback without audio runs on the silent clock file; say so now rather than at PLAY.
void Recording_Panel::Check_Clock_File() {
  int error = 0;
  std::string description;
  if (Companion_File_Length(state_.ClockFilePath, error, description)) return;
  if (error == kLoadFileNotFound) {
    dialogs_.Message_Box(
        "The Dummy.mp3 file is missing. This should be located in the application directory.",
        "File Not Found", core::MsgButtons::OK, core::MsgIcon::Exclamation);
    return;
  }
  const std::string text =
      "The Dummy.mp3 file could not be loaded for the following reason(s): \n" +
      std::to_string(error) + ": '" + description + "'";
  dialogs_.Message_Box(text, core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::None);
}

void Recording_Panel::mnuRecSaveMode_Click(int index) {
  static const char* const kModeNames[] = {"", "Manual", "Auto Name", "Auto Save", "Capture"};
  if (index < 1 || index > 4) return;  // no such item
  settings::Settings& s = store_.settings;
  const bool devicePort = store_.session.CommPortNumber != 0;
  const core::ControlId modeLabel = form_.Id("lblRecordMode");
  form_.Check_Only("mnuRecSaveMode", index);
  s.RecordingMode_Index = static_cast<std::int16_t>(index);
  form_.Set_Caption(modeLabel, kModeNames[index]);
  // Mode 1 needs no folder, so it returns before the folder test and leaves a stored SavePath
  // untouched.
  if (index == 1) {
    form_.Set_ToolTip(modeLabel, "");
    if (devicePort) form_.Set_Enabled("cmdRecord", true);
    form_.Set_Enabled("cmdLoad", true);
    form_.Set_Caption("cmdSave", "Save As");
    return;
  }
  if (!s.SavePath.empty()) {
    recording_.Close_Recording_File();
    // Recordings are named by joining the folder and a name: what is not an existing folder
    // with its closing "/" (a file's name, a folder that is gone) would put the test file and
    // every recording beside it, so it fails the test as an unwritable folder does.
    if (!Is_Save_Folder(s.SavePath) || !createEmptyFile_(s.SavePath + "temp.hvd")) {
      s.SavePath.clear();
    }
    form_.Set_Enabled("cmdSave", true);
    if (devicePort) form_.Set_Enabled("cmdRecord", true);
    form_.Set_ToolTip(modeLabel, s.SavePath + "Date Time");
  }
  // Tested afresh because the folder test may just have emptied the path; this then reverses the
  // REC enabled a few lines up.
  if (s.SavePath.empty()) form_.Set_Enabled("cmdRecord", false);
  form_.Set_Enabled("cmdSave", true);
  form_.Set_Caption("cmdSave", "DIR");
}

}  // namespace recorder
