#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/audio_device.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/owned_file.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "engine/meter_state.h"
#include "recorder/bar_overview.h"
#include "settings/settings.h"

namespace recorder {

// lblLoadedFile in the Empty state.
inline constexpr const char* kNoFileLoaded = "No File Loaded";

// Opens the file for writing, creating it when missing, and closes it again; an existing file
// keeps its contents. False when it cannot be opened.
bool Create_Empty_File(const std::string& path);
// How the save-folder test creates its probe file (Create_Empty_File outside tests).
using EmptyFileCreator = std::function<bool(const std::string& path)>;

// The error number the load's messages give a missing file.
inline constexpr int kLoadFileNotFound = 53;
// The number the load's messages give a file fault beside its reason in words: a pipe or
// device where a file belongs is told as that in words, under the number an open gives it
// (EINVAL), since no error number's own text says so.
int Load_Fault_Number(const core::FileStatus& status);
// The length of a recording's sound or of the clock file, as the load tests it; nothing when
// it cannot be had, with the number (kLoadFileNotFound for a missing file) and the reason.
std::optional<std::uintmax_t> Companion_File_Length(const std::string& path, int& error,
                                                    std::string& description);

// The REC rule: REC may be offered when a device port is in use and the recording has
// somewhere to go, Manual mode (the user names it) or a save folder set.
bool May_Offer_Rec(const settings::SettingsStore& store);
// The selected play range on the position bar: the bar cleared, the range boxed, and the
// recording's overview over it.
void Draw_Play_Range(core::Surface& bar, const engine::MeterState& state,
                     const Bar_Overview& overview);

// The recording panel fraRecord: its view item, the audio choice and the save mode. Each of
// these leaves the recorder's buttons in the Empty state (nothing to play or save).
class Recording_Panel : public core::SaveModeSwitch {
 public:
  static constexpr double kFrameHeight = 1215;
  static constexpr double kPositionBarHeight = 300;
  static constexpr core::OleColour kButtonShadow = 0x808080;

  Recording_Panel(core::FormModel& form, engine::MeterState& state, settings::SettingsStore& store,
                  core::AudioDevice& audio, core::Dialogs& dialogs, core::LayoutSink& layout,
                  core::RecordingFileOwner& recording,
                  EmptyFileCreator createEmptyFile = Create_Empty_File);

  void mnuViewRecording_Click();
  void mnuRecAudioOn_Click();
  void mnuRecAudioOff_Click();
  void mnuRecSaveMode_Click(int index) override;

 private:
  void Set_Empty_State();
  void Forget_Recording();
  void Check_Clock_File();

  core::FormModel& form_;
  engine::MeterState& state_;
  settings::SettingsStore& store_;
  core::AudioDevice& audio_;
  core::Dialogs& dialogs_;
  core::LayoutSink& layout_;
  core::RecordingFileOwner& recording_;
  EmptyFileCreator createEmptyFile_;
};

}  // namespace recorder
