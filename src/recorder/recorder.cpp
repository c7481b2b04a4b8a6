#include "recorder/recorder.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/audio_reply.h"
#include "core/delay.h"
#include "core/mode_texts.h"
#include "core/play_time.h"
#include "core/session_record.h"
#include "core/types.h"
#include "recorder/date_time_name.h"
#include "recorder/recording_panel.h"

namespace recorder {
namespace {

// Without audio the first second is a one-second delay: 18 ticks, 0.972 s.
constexpr std::int64_t kOneDelaySecondMs = core::kTicksPerSecond * core::kTickMs;
constexpr int kAutoSaveMode = 3;

}  // namespace

Recorder::Recorder(const RecorderWiring& w)
    : form_(w.shared.form),
      state_(w.shared.state),
      store_(w.shared.store),
      clock_(w.shared.clock),
      timers_(w.shared.timers),
      serial_(w.shared.serial),
      receiveThreshold_(w.shared.receiveThreshold),
      audio_(w.shared.audio),
      dialogs_(w.shared.dialogs),
      display_(w.shared.display),
      bar_(w.shared.positionBar),
      recordStart_(w.recordStart),
      idle_(w.shared.idle),
      audioSpoolPath_(w.audioSpoolPath),
      meterIdentity_(w.meterIdentity),
      writer_(w.shared.state, w.shared.store, file_),
      wait_(w.shared.clock, w.shared.timers, core::TimerId::tmrRecordWait),
      export_(w.shared.form, w.shared.dialogs, w.shared.store, w.equipment, *this),
      notes_(w.shared.dialogs),
      report_(w.shared.form, w.shared.dialogs, w.shared.store, *this, overview_, w.reports) {}

void Recorder::Wire_Timers() {
  timers_.Set_Enabled(core::TimerId::tmrOverview, false);
  timers_.Set_Interval(core::TimerId::tmrOverview, kOverviewTurnMs);
  timers_.Set_Handler(core::TimerId::tmrOverview, [this] { tmrOverview_Timer(); });
  wait_.Wire_Timer();
}

// A close held while the recording ran may go on now.
void Recorder::Back_To_Idle() {
  phase_ = Phase::Idle;
  idle_.Command_Returned();
}

void Recorder::Show_Mode(const std::string& text, core::OleColour colour) {
  state_.ModeText = text;
  state_.ModeColour = colour;
  display_.Update_ModeDisplay();
}

void Recorder::Query_Position() {
  state_.AudioResult = audio_.Send(core::kPositionQuery, &state_.AudioReply);
  if (state_.AudioResult != 0) return;
  if (const auto value = core::Parse_Reply_Number(state_.AudioReply)) state_.AudioPosition = *value;
}

// The grace counts from the first Window_Closing; a grace of 0 cuts the wait as soon as the window
// is closing.
bool Recorder::Cut_For_Close(std::int64_t graceMs) const {
  return closing_ && clock_.Now_Ms() - closeAtMs_ >= graceMs;
}

void Recorder::cmdRecord_Click() {
  // A press while one runs (the button, a repeating key) is not a new one.
  if (phase_ != Phase::Idle || state_.PlayingBack) return;
  phase_ = Phase::Starting;
  const settings::Settings& s = store_.settings;
  // File and Connection too: loading settings or searching for the meter would close the
  // capture and the port under the recording.
  for (const char* off : {"cmdRecord", "cmdPlay", "cmdLoad", "cmdSave", "mnuRecSave",
                          "mnuViewRecording", "mnuRecording", "mnuFile", "mnuConnection"}) {
    form_.Set_Enabled(off, false);
  }
  form_.Set_Enabled("cmdStop", true);
  writeFault_ = false;
  soundFault_ = false;
  faultTold_ = false;
  Offer_Recording(recordingSavable_, true);
  recordStart_.Start_Recording();
  Set_Up_Audio();
  Open_Buffer();
  dateTimeName_ = DateTimeName_Now(clock_);
  dateTimePath_ = s.SavePath + dateTimeName_;
  savedBase_.clear();
  notes_.Begin_Recording(tempRecordingPath_, dateTimeName_, Format_Local_Iso(clock_.Wall_Now()));
  heldMeter_ = meterIdentity_ ? meterIdentity_() : MeterIdentity{};
  Leave_Marker();
  switch (s.RecordingMode_Index) {
    case 1:
      form_.Set_ToolTip(form_.Id("lblRecordMode"), "Buffer");
      form_.Set_Caption("lblLoadedFile", "Buffer");
      break;
    case 2:
      form_.Set_Caption("lblLoadedFile", "Buffer");
      break;
    case 3:
      form_.Set_Caption("lblLoadedFile", dateTimeName_);
      break;
    default:
      break;
  }
  if (s.AudioEnable) audio_.Send("record WavFile", nullptr);
  form_.Set_ForeColour(form_.Id("lblPlayTime"), core::kRed);
  serial_.Set_RThreshold(0);
  display_.Remove_Needle();
  wait_.Begin(First_Second_Wait(), [this](WaitEnd wait) { Record_Started(wait); });
}

void Recorder::Record_Started(WaitEnd wait) {
  const settings::Settings& s = store_.settings;
  const bool stopAsked = phase_ == Phase::StartingThenStop;
  phase_ = Phase::Recording;
  samplesFromMs_ = clock_.Now_Ms();
  state_.RestartPending = true;
  serial_.Clear_InBuffer();
  serial_.Set_RThreshold(receiveThreshold_);
  state_.AudioSecond = 0;
  form_.Set_BackColour(form_.Id("cmdRecord"), kRecordingBackColour);
  form_.Set_Focus("cmdStop");
  if (wait == WaitEnd::NoProgress) Show_Mode(core::kNoInput, core::kRed);
  if (writeFault_) Show_Mode(kDiskFull, core::kRed);
  if (wait == WaitEnd::Closing && s.AudioEnable) {
    // The close came before the capture had its first second, which the stop cuts off: records
    // taken now would have no sound under them, so nothing is kept.
    Abandon_Recording();
    Back_To_Idle();
    return;
  }
  // STOP pressed during the wait runs now, once; a close stops the recording as STOP does.
  if (stopAsked || closing_) Begin_Stop();
}

void Recorder::Abandon_Recording() {
  state_.Recording = false;
  recordingSavable_ = false;
  if (store_.settings.AudioEnable) audio_.Send("stop WavFile", nullptr);
  form_.Set_BackColour(form_.Id("cmdRecord"), core::kDefaultColour);
  form_.Set_ForeColour(form_.Id("lblPlayTime"), core::kBlack);
  Remove_Marker();
  file_.Close();
  notes_.Forget();
  Finish_Stop(WaitEnd::Reached);
  // The Empty state: the buffer holds nothing to play or save.
  form_.Set_Enabled("cmdPlay", false);
  form_.Set_Caption("lblLoadedFile", kNoFileLoaded);
}

void Recorder::Set_Up_Audio() {
  if (!store_.settings.AudioEnable) {
    audio_.Send("open \"" + state_.ClockFilePath + "\" type mpegvideo alias WavFile", nullptr);
    return;
  }
  audioSamplesPerSec_ = 22050;
  audioBitsPerSample_ = 16;
  audioChannels_ = 1;
  state_.AudioBytesPerSec = core::kRecordBytesPerSec;
  audio_.Send("close WavFile", nullptr);
  audio_.Send("open new type waveaudio alias WavFile", nullptr);
  audio_.Send(
      "set WavFile bitspersample 16 channels 1 alignment 2 samplespersec 22050 bytespersec " +
          std::to_string(core::kRecordBytesPerSec) + " time format bytes format tag pcm wait",
      nullptr);
}

void Recorder::Open_Buffer() {
  file_.Close();
  Clear_Overview();
  state_.RecordNumber = 1;
  recordingFilePath_ = tempRecordingPath_;
  loaded_ = false;
  heldSoundPath_.clear();
  // Audio left beside the buffer by an older recording would be paired with this one on a load.
  const std::string& path = recordingFilePath_;
  if (path.size() > 4) {
    const std::string base = path.substr(0, path.size() - 4);
    std::remove((base + ".wav").c_str());
    std::remove((base + ".mp3").c_str());
  }
  if (!file_.Create(path)) {
    faultReason_ = std::error_code(errno, std::generic_category()).message();
    writeFault_ = true;
  }
  lastFlushMs_ = clock_.Now_Ms();
}

RecordWait Recorder::First_Second_Wait() {
  if (store_.settings.AudioEnable) {
    return {[this] {
              Query_Position();
              serial_.Clear_InBuffer();
            },
            nullptr, [this] { return state_.AudioPosition / core::kRecordBytesPerSec >= 1; },
            [this] { return std::int64_t{state_.AudioPosition}; }, kAudioStallMs,
            // A close lets the first second come, so that the records to the stop have their
            // sound.
            [this] { return Cut_For_Close(kCloseGraceMs); }};
  }
  const std::int64_t end = clock_.Now_Ms() + kOneDelaySecondMs;
  return {nullptr,
          nullptr,
          [this, end] { return clock_.Now_Ms() >= end; },
          [this] { return clock_.Now_Ms(); },
          kOneDelaySecondMs,
          [this] { return Cut_For_Close(0); }};
}

RecordWait Recorder::Whole_Second_Wait() {
  auto cut = [this] { return Cut_For_Close(kCloseGraceMs); };
  if (store_.settings.AudioEnable) {
    Query_Position();
    const std::int32_t second = state_.AudioPosition / core::kRecordBytesPerSec;
    return {nullptr,
            [this] { Query_Position(); },
            [this, second] { return state_.AudioPosition / core::kRecordBytesPerSec > second; },
            [this] { return std::int64_t{state_.AudioPosition}; },
            kAudioStallMs,
            cut};
  }
  return {nullptr,
          nullptr,
          [this] { return state_.SampleCount % core::kSamplesPerSecond == 0; },
          [this] { return std::int64_t{state_.SampleCount}; },
          kFrameStallMs,
          cut};
}

void Recorder::cmdStop_Click() {
  switch (phase_) {
    case Phase::Starting:
      // Kept until the first second has come: the stop cuts that second off the sound.
      phase_ = Phase::StartingThenStop;
      return;
    case Phase::Recording:
      Begin_Stop();
      return;
    case Phase::Idle:
      Finish_Stop_Told(WaitEnd::Reached, {});
      return;
    default:
      // Pressed again while the stop waits (a held S repeats): it would rewind the audio.
      return;
  }
}

void Recorder::Begin_Stop() {
  phase_ = Phase::Stopping;
  wait_.Begin(Whole_Second_Wait(), [this](WaitEnd wait) { Recording_Stopped(wait); });
}

void Recorder::Recording_Stopped(WaitEnd wait) {
  std::vector<std::string> failures;
  Stop_Recording();
  Save_By_Mode(failures);
  state_.Recording = false;
  // A close leaves no one to save a recording its mode did not save: its marker stays, and
  // the next start keeps it, sound and all, as it keeps a killed one.
  const bool saved = store_.settings.RecordingMode_Index == kAutoSaveMode && failures.empty();
  if (!closing_ || saved) Remove_Marker();
  Finish_Stop_Told(wait, std::move(failures));
  Back_To_Idle();
}

void Recorder::Playback_Stopped() {
  Finish_Stop_Told(WaitEnd::Reached, {});
}

void Recorder::Finish_Stop_Told(WaitEnd wait, std::vector<std::string> failures) {
  Finish_Stop(wait);
  if (writeFault_ && !faultTold_) {
    const std::string where = audioSpoolPath_.empty() ? "" : " to \"" + audioSpoolPath_ + "\"";
    failures.insert(
        failures.begin(),
        soundFault_ ? "The recording's sound could not be written" + where + ": " + faultReason_ +
                          ". It was stopped; the records and the sound before it "
                          "are kept."
                    : "The recording could not be written to \"" + recordingFilePath_ + "\": " +
                          faultReason_ + ". It was stopped; the records before it are kept.");
    faultTold_ = true;
  }
  if (closing_) {
    closeFailures_.insert(closeFailures_.end(), failures.begin(), failures.end());
    return;
  }
  Tell_Failures(failures);
}

void Recorder::Stop_Recording() {
  if (store_.settings.AudioEnable) {
    audio_.Send("stop WavFile", nullptr);
    audio_.Send("seek WavFile to start", nullptr);
    form_.Set_Caption("lblPlayTime",
                      core::Format_PlayTime(state_.AudioPosition / core::kRecordBytesPerSec - 1));
    audio_.Send("delete WavFile from 0 to " + std::to_string(state_.AudioBytesPerSec), nullptr);
    // A spool that filled in the last moments is told too; after either fault the records and
    // the sound end apart.
    Check_Sound_Fault();
    if (writeFault_) Line_Up_With_Sound();
  } else {
    form_.Set_Caption("lblPlayTime",
                      core::Format_PlayTime(state_.SampleCount / core::kSamplesPerSecond));
  }
  form_.Set_BackColour(form_.Id("cmdRecord"), core::kDefaultColour);
  form_.Set_ForeColour(form_.Id("lblPlayTime"), core::kBlack);
  state_.SelectionStart = 0;
  state_.SelectionEnd = core::Wrap16(core::Round_Half_Even(bar_.ScaleWidth()));
  recordingSavable_ = true;
  // The bar's times while the recording is held are this recording's.
  durationMs_ = file_.DurationMs();
  Start_Overview();
}

void Recorder::Finish_Stop(WaitEnd wait) {
  form_.Set_Enabled("cmdStop", false);
  for (const char* on : {"cmdLoad", "cmdPlay", "mnuFile", "mnuConnection", "mnuRecording",
                         "mnuViewRecording", "mnuViewDial"}) {
    form_.Set_Enabled(on, true);
  }
  state_.RecordNumber = 1;
  if (recordingSavable_) form_.Set_Enabled("cmdSave", true);
  if (May_Offer_Rec(store_)) form_.Set_Enabled("cmdRecord", true);
  Draw_Position_Bar();
  Show_Mode(state_.InputStatus, store_.settings.Text_Color);
  form_.Set_Enabled("mnuRecSave", true);
  form_.Set_Focus("frmMain");
  if (wait == WaitEnd::NoProgress) Show_Mode(core::kNoInput, core::kRed);
  Offer_Recording(recordingSavable_ || loaded_, false);
}

void Recorder::Write_Record(std::int16_t needle, std::uint8_t frameCode) {
  // Told once and stopped from the clock's tick; nothing more can be written meanwhile.
  if (writeFault_) return;
  writer_.Set_Time_Limit(
      store_.settings.AudioEnable
          ? std::nullopt
          : std::optional<std::int64_t>(clock_.Now_Ms() - samplesFromMs_ + kStampSlackMs));
  const std::int32_t record = state_.RecordNumber;
  writer_.Write_Record(needle, frameCode);
  if (const core::SessionRecord& r = state_.CurrentRecord;
      state_.RecordNumber != record && r.TagMark == core::kTagMarkByte) {
    notes_.Tag_Recorded({record, r.TagLow + r.TagHigh * 256, r.TimeMs, r.Base});
  }
  const std::int64_t now = clock_.Now_Ms();
  if (!file_.Write_Failed() && now - lastFlushMs_ >= kFlushIntervalMs) {
    file_.Flush();
    lastFlushMs_ = now;
  }
  if (file_.Write_Failed()) Note_Write_Fault();
}

void Recorder::Close_Recording_File() {
  file_.Close();
  Drop_Overview();
  Offer_Recording(false, false);
}

void Recorder::Forget_Recording() {
  recordingSavable_ = false;
  loaded_ = false;
  heldSoundPath_.clear();
  Drop_Overview();
  Offer_Recording(false, false);
  notes_.Forget();
}

void Recorder::Start_Overview() {
  overview_.Begin(file_);
  const bool complete = Step_Overview();
  timers_.Set_Enabled(core::TimerId::tmrOverview, !complete);
  if (complete) notes_.Tags_Read(overview_.Tags());
}

bool Recorder::Step_Overview() {
  const std::int64_t until = clock_.Now_Ms() + kOverviewSliceMs;
  return overview_.Step(file_, kOverviewSliceRecords,
                        [this, until] { return clock_.Now_Ms() >= until; });
}

// The bar shows the overview once it is whole; a playback's progress is drawn again over it at
// its next step.
void Recorder::tmrOverview_Timer() {
  if (!Step_Overview()) return;
  timers_.Set_Enabled(core::TimerId::tmrOverview, false);
  notes_.Tags_Read(overview_.Tags());
  Draw_Position_Bar();
}

void Recorder::Clear_Overview() {
  overview_.Clear();
  timers_.Set_Enabled(core::TimerId::tmrOverview, false);
}

// Nothing to play is shown as nothing on the bar.
void Recorder::Drop_Overview() {
  if (overview_.Empty()) return;
  Clear_Overview();
  Draw_Position_Bar();
}

void Recorder::Hold_Loaded_File(const std::string& path) {
  recordingFilePath_ = path;
  loaded_ = true;
  notes_.Hold_File(path);
  Start_Overview();
  Offer_Recording(true, false);
}

std::optional<ExportSource> Recorder::Export_Source() {
  if (!(recordingSavable_ || loaded_) || state_.Recording || state_.PlayingBack ||
      !file_.Is_Open() || !file_.Flush()) {
    return std::nullopt;
  }
  if (!loaded_) {
    return ExportSource{recordingFilePath_, dateTimeName_, heldMeter_.model, heldMeter_.serial,
                        std::nullopt};
  }
  // A file made elsewhere, or before: which meter made it is not known.
  const std::string file = recordingFilePath_.substr(recordingFilePath_.rfind('/') + 1);
  const std::string name = file.size() > 4 ? file.substr(0, file.size() - 4) : file;
  return ExportSource{recordingFilePath_, name, "", "", std::nullopt};
}

void Recorder::Window_Closing() {
  if (closing_) return;
  closing_ = true;
  closeAtMs_ = clock_.Now_Ms();
  // A wait under way sees the close at its next look; a recording not waiting stops now.
  if (phase_ == Phase::Recording) Begin_Stop();
}

void Recorder::Stop_For_Close(bool unattended) {
  Window_Closing();
  unattended_ = unattended;
  Tell_Failures(std::exchange(closeFailures_, {}));
}

}  // namespace recorder
