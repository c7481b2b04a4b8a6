#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/timers.h"
#include "engine/meter_state.h"
#include "recorder/bar_overview.h"
#include "recorder/export_menu.h"
#include "recorder/notes_keeper.h"
#include "recorder/record_wait.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"
#include "recorder/recording_panel.h"
#include "recorder/report_menu.h"
#include "recorder/save_clash.h"
#include "recorder/shared_wiring.h"
#include "settings/settings.h"

namespace recorder {

struct MeterIdentity {
  std::string model;
  std::string serial;
};

// What the recorder works through besides what it shares with the player; the window builds
// these and keeps them alive.
struct RecorderWiring {
  SharedWiring shared;
  core::RecordStart& recordStart;
  // Where the audio device spools a capture (named in the marker that lets an interrupted
  // recording be recovered); "" when it keeps none.
  std::string audioSpoolPath;
  // The program and its version, for an export's header; the meter in use now (model and
  // serial number, "" when none is known), taken for a recording made here.
  std::string equipment;
  std::function<MeterIdentity()> meterIdentity;
  // Lays out and draws a session report (the Qt layer).
  ReportDrawing& reports;
};

// REC, STOP and Save: records the live samples into the buffer file, stops on a whole second
// of audio (or of samples), and keeps the recording by the save mode. It owns the open
// recording file and what only the recorder reads. REC's first second and STOP's whole second
// are states of it that the event loop drives (Record_Wait): a click, a key or a close during
// them is handled as it comes, once.
class Recorder : public core::RecordWriter,
                 public core::RecordingFileOwner,
                 public ExportSourceOwner {
 public:
  // Audio that does not move for this long is dead (the audio device itself gives a dead input
  // 5 s before it goes on with silence); a meter that sends nothing for this long is gone.
  static constexpr std::int64_t kAudioStallMs = 6000;
  static constexpr std::int64_t kFrameStallMs = 2000;
  // How long a close lets the stop's whole-second wait go on.
  static constexpr std::int64_t kCloseGraceMs = 2000;
  // Records written are on disk at least this often.
  static constexpr std::int64_t kFlushIntervalMs = 1000;
  // Without audio a stamp is at most this far past the time since the samples began: a meter's
  // own clock drifts far less in a session, frame-sized line noise would run on without bound.
  static constexpr std::int64_t kStampSlackMs = 1000;
  static constexpr core::OleColour kRecordingBackColour = 0x8080FF;
  // The mode line after a write fault of the records or the sound.
  static constexpr const char* kDiskFull = "Disk Full";
  // The position bar's overview is read this many records a turn of the event loop (about
  // three hours of samples, a few ms from the page cache), or for this long when the disk is
  // slower; the first slice at once: a recording of a few hours is whole when STOP or LOAD
  // returns, a longer one keeps the window answering meanwhile.
  static constexpr std::int32_t kOverviewSliceRecords = 1 << 19;
  static constexpr std::int64_t kOverviewSliceMs = 8;
  static constexpr int kOverviewTurnMs = 1;

  explicit Recorder(const RecorderWiring& wiring);
  // The overview's and the waits' timers, at load.
  void Wire_Timers();

  void cmdRecord_Click();
  // STOP while no playback runs (a playback's STOP is the player's).
  void cmdStop_Click();
  void cmdSave_Click();
  // The player's STOP has ended a playback: the buttons and menus of the state it leaves.
  void Playback_Stopped();

  // Every drawn sample while recording.
  void Write_Record(std::int16_t needle, std::uint8_t frameCode) override;
  // Closing the file or forgetting the recording (the audio switched, the panel shown or
  // hidden, another save mode) also takes the export item away.
  void Close_Recording_File() override;
  void Forget_Recording() override;

  // A file LOAD opened is the open recording, and what Export offers; PLAY starting takes the
  // export item away until STOP.
  void Hold_Loaded_File(const std::string& path);
  void Playback_Starting() { Offer_Recording(true, true); }

  // The notes of the recording held or loaded, kept beside it.
  Notes_Keeper& Notes() { return notes_; }

  // "Export Recording...": the held or loaded recording, written out first.
  Export_Menu& Export() { return export_; }
  // "Session Report...": of the same recording, from the position bar's scan of it.
  Report_Menu& Report() { return report_; }
  std::optional<ExportSource> Export_Source() override;

  // At start, after the load: a recording the last run did not stop is finished as STOP would
  // have, and the user told once what was recovered and where. Gives the .hvd it now lies in
  // under a name of its own, for the window to hold, and whether that is its save.
  struct RecoveredRecording {
    std::string path;
    bool saved = false;
  };
  std::optional<RecoveredRecording> Recover_Interrupted() { return Recover_Interrupted(dialogs_); }
  // The same, told through `tell` (a close for a signal waits on no box).
  std::optional<RecoveredRecording> Recover_Interrupted(core::Dialogs& tell);
  // The recovered recording, loaded from `path`, is held as one just stopped: savable by the
  // save mode, under the name it was recorded by, its sound the .wav beside it.
  void Hold_Recovered(const std::string& path, bool saved);

  // The buffer every recording goes into (the application folder's tmp.hvd), set at load.
  void Set_TempRecordingPath(std::string path) { tempRecordingPath_ = std::move(path); }
  const std::string& TempRecordingPath() const { return tempRecordingPath_; }
  // The recording held: its file, and its duration (the last record's time) once stopped.
  const std::string& RecordingFilePath() const { return recordingFilePath_; }
  std::int32_t DurationMs() const { return durationMs_; }
  // A LOAD (or a PLAY, which measures the file again) holds another recording.
  void Hold_Recording(std::string path) { recordingFilePath_ = std::move(path); }
  void Set_DurationMs(std::int32_t ms) { durationMs_ = ms; }
  bool RecordingSavable() const { return recordingSavable_; }
  // A recording is held or loaded: PLAY and Save have something to work on.
  bool Has_Recording() const { return recordingSavable_ || loaded_; }
  const std::string& DateTimeName() const { return dateTimeName_; }
  Recording_File& RecordingFile() { return file_; }
  // The held or loaded recording as the position bar shows it; empty while none is.
  const Bar_Overview& Overview() const { return overview_; }
  // The bar redrawn: the play range boxed and the overview over it (every layout pass).
  void Draw_Position_Bar() { Draw_Play_Range(bar_, state_, overview_); }

  // Closing the window. While a recording runs the close waits for it to be stopped and kept:
  // Busy tells so, Window_Closing stops it as STOP does (a wait under way ends sooner: record
  // start's without audio at once, the others within kCloseGraceMs), and the idle handler runs
  // once it has stopped. Stop_For_Close then tells what the stop could not save, unless
  // `unattended` (a signal) shows no message.
  bool Busy() const { return phase_ != Phase::Idle; }
  void Window_Closing();
  void Stop_For_Close(bool unattended);

  // The clock's tick: a recording whose records or sound could not be written is stopped
  // here, out of the receive event that found the fault (the sound's is asked of the audio
  // device here).
  void Check_Write_Fault();

 private:
  // A recording's course: REC waits for the first second (Starting; a STOP pressed then is
  // kept for its end, StartingThenStop), records (Recording), and STOP waits for a whole second
  // (Stopping) before the recording is kept.
  enum class Phase { Idle, Starting, StartingThenStop, Recording, Stopping };

  // Record start and the stop parts.
  void Open_Buffer();
  void Set_Up_Audio();
  RecordWait First_Second_Wait();
  RecordWait Whole_Second_Wait();
  void Record_Started(WaitEnd wait);
  void Begin_Stop();
  void Recording_Stopped(WaitEnd wait);
  void Stop_Recording();
  void Save_By_Mode(std::vector<std::string>& failures);
  void Finish_Stop(WaitEnd wait);
  // The end of every STOP: its buttons and menus, then what could not be saved told, or kept
  // for Stop_For_Close while the window closes.
  void Finish_Stop_Told(WaitEnd wait, std::vector<std::string> failures);
  void Abandon_Recording();
  void Back_To_Idle();
  // The export and report items, offered together.
  void Offer_Recording(bool haveRecording, bool recordingOrPlaying) {
    export_.Update_Export_Item(haveRecording, recordingOrPlaying);
    report_.Update_Report_Item(haveRecording, recordingOrPlaying);
  }

  // Saving (recorder_save.cpp).
  void Choose_Save_Folder();
  void Save_As();
  void Save_Named(const std::string& base, const SaveClash& clash);
  // Writes base.hvd (and base.wav with audio) over what `clash` found there, and removes its
  // stale audio; failures are added to `failures`.
  void Save_Files(const std::string& base, const SaveClash& clash,
                  std::vector<std::string>& failures);
  // Asks before files that are there are replaced or removed; false: leave them.
  bool Confirm_Replace(const SaveClash& clash);
  void Tell_Failures(const std::vector<std::string>& failures);
  bool Refuse_Quote(const std::string& path);

  void Query_Position();
  void Show_Mode(const std::string& text, core::OleColour colour);
  void Note_Write_Fault();
  void Check_Sound_Fault();
  void Line_Up_With_Sound();
  bool Cut_For_Close(std::int64_t graceMs) const;
  void Leave_Marker();
  void Remove_Marker();
  void Start_Overview();
  bool Step_Overview();
  void tmrOverview_Timer();
  void Clear_Overview();
  void Drop_Overview();

  core::FormModel& form_;
  engine::MeterState& state_;
  settings::SettingsStore& store_;
  const core::Clock& clock_;
  core::Timers& timers_;
  core::SerialPort& serial_;
  int receiveThreshold_;
  core::AudioDevice& audio_;
  core::Dialogs& dialogs_;
  core::MeterDisplay& display_;
  core::Surface& bar_;
  core::RecordStart& recordStart_;
  core::CommandIdle& idle_;
  std::string audioSpoolPath_;
  std::function<MeterIdentity()> meterIdentity_;
  MeterIdentity heldMeter_;  // the meter the held recording was made with

  Recording_File file_;
  Bar_Overview overview_;
  Record_Writer writer_;
  bool recordingSavable_ = false;
  bool loaded_ = false;  // the open recording is a file LOAD opened, not the buffer
  std::string tempRecordingPath_;
  std::string recordingFilePath_;
  std::int32_t durationMs_ = 0;
  // The capture's format: 22050 samples a second of 16-bit mono.
  std::int32_t audioSamplesPerSec_ = 0;
  std::int32_t audioBitsPerSample_ = 0;
  std::int32_t audioChannels_ = 0;
  std::string dateTimeName_;
  std::string dateTimePath_;
  // The held recording's sound lies in this file, not in the audio device's capture (a
  // recovered recording); "" otherwise.
  std::string heldSoundPath_;
  // Where this recording was last saved whole ("" before): its own files there, which SAVE
  // replaces without a question.
  std::string savedBase_;

  Phase phase_ = Phase::Idle;
  Record_Wait wait_;
  bool closing_ = false;
  bool unattended_ = false;
  std::vector<std::string> closeFailures_;  // a stop's, while the window closes
  std::int64_t closeAtMs_ = 0;
  std::int64_t lastFlushMs_ = 0;
  std::int64_t samplesFromMs_ = 0;  // when REC's first-second wait ended
  bool writeFault_ = false;
  bool soundFault_ = false;  // the fault was the sound's: its spool took no more
  bool faultTold_ = false;
  std::string faultReason_;
  Export_Menu export_;
  Notes_Keeper notes_;
  Report_Menu report_;
};

}  // namespace recorder
