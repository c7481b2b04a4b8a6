#include "recorder/player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/audio_reply.h"
#include "core/play_time.h"
#include "core/types.h"
#include "engine/base_index.h"

namespace recorder {

Player::Player(const PlayerWiring& w)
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
      dialSwitch_(w.dialSwitch),
      engine_(w.engine),
      bar_(w.shared.positionBar),
      recorder_(w.recorder),
      file_(w.recorder.RecordingFile()),
      playbackStep_(w.playbackStep),
      idle_(w.shared.idle) {
  timers_.Set_Enabled(core::TimerId::tmrPlayback, false);
  timers_.Set_Handler(core::TimerId::tmrPlayback, [this] { tmrPlayback_Timer(); });
}

double Player::Bar_Width() const {
  return bar_.ScaleWidth();
}

void Player::Query_Position() {
  state_.AudioResult = audio_.Send(core::kPositionQuery, &state_.AudioReply);
  if (state_.AudioResult != 0) return;
  if (const auto value = core::Parse_Reply_Number(state_.AudioReply)) state_.AudioPosition = *value;
}

// A mode query that fails counts as stopped: else the loop would race through every record or
// wait for ever. So does a position that has not moved for kAudioStallMs. The clock file that
// says it has stopped has reached its end, and the time runs on without it.
bool Player::Query_Playing() {
  if (runningOn_) return true;
  const int result = audio_.Send("status WavFile mode", &state_.AudioReply);
  audioMode_ = result == 0 ? state_.AudioReply : "stopped";
  const bool stopped = audioMode_.compare(0, 7, "stopped") == 0;
  const std::int64_t now = clock_.Now_Ms();
  if (state_.AudioPosition != lastPosition_) {
    lastPosition_ = state_.AudioPosition;
    positionMovedMs_ = now;
  } else if (now - positionMovedMs_ >= kAudioStallMs) {
    audioMode_ = "stopped";
  }
  if (clockFile_ && result == 0 && stopped) {
    Run_On();
    return true;
  }
  if (audioMode_.compare(0, 7, "stopped") == 0) state_.RecordNumber = recordCount_;
  return audioMode_.compare(0, 7, "playing") == 0;
}

void Player::Seek_Audio(double ms) {
  const double units = ms * state_.AudioBytesPerSec / 1000.0;
  audio_.Send("seek WavFile to " + std::to_string(std::llround(units)), nullptr);
  seekMs_ = ms;
  runningOn_ = false;
}

// From the clock file's end, or from a seek beyond it (where the file stands at its end).
void Player::Run_On() {
  runOnFromMs_ = std::max(Clock_Ms(), seekMs_);
  runOnAtMs_ = clock_.Now_Ms();
  runningOn_ = true;
}

double Player::Clock_Ms() const {
  if (runningOn_) return runOnFromMs_ + static_cast<double>(clock_.Now_Ms() - runOnAtMs_);
  if (state_.AudioBytesPerSec <= 0) return 0;
  return static_cast<double>(state_.AudioPosition) * 1000.0 / state_.AudioBytesPerSec;
}

std::int32_t Player::Clock_Second() const {
  if (runningOn_) return static_cast<std::int32_t>(std::floor(Clock_Ms() / 1000.0));
  if (state_.AudioBytesPerSec <= 0) return 0;
  return static_cast<std::int32_t>(state_.AudioPosition / state_.AudioBytesPerSec);
}

// The playback's next turn, in `ms`: the timer goes once.
void Player::Look_After(int ms) {
  timers_.Set_Enabled(core::TimerId::tmrPlayback, false);
  timers_.Set_Interval(core::TimerId::tmrPlayback, ms);
  timers_.Set_Enabled(core::TimerId::tmrPlayback, true);
}

void Player::tmrPlayback_Timer() {
  timers_.Set_Enabled(core::TimerId::tmrPlayback, false);
  switch (phase_) {
    case Phase::Opening:
      Start_Playing();
      break;
    case Phase::Playing:
      Look_At_Clock();
      break;
    case Phase::Ending:
      End_Playback();
      break;
    case Phase::Idle:
      break;
  }
}

void Player::Save_Live_Values() {
  const settings::Settings& s = store_.settings;
  savedGain_ = s.Gain;
  savedFreezeEnable_ = s.FreezeEnable;
  savedDialType_ = s.DialType_Index;
  savedBdTotal_ = state_.BdTotal;
  savedBdCounting_ = state_.BdCounting;
  liveValuesSaved_ = true;
}

void Player::Put_Back_Live_Values() {
  // Both Stop_Playback and Stop_For_Close come here, and the flag lets only the first of them
  // restore. With OverrideLive set, the saved values are dropped and the present ones stay.
  if (!liveValuesSaved_) return;
  liveValuesSaved_ = false;
  if (state_.OverrideLive) return;
  settings::Settings& s = store_.settings;
  s.Gain = savedGain_;
  display_.Update_SensKnob();
  engine_.Set_Freeze_Box(savedFreezeEnable_);
  dialSwitch_.mnuViewDialType_Click(savedDialType_);
  state_.BdTotal = savedBdTotal_;
  state_.BdCounting = savedBdCounting_;
  state_.BdText = engine::Bd_Text(savedBdTotal_ / 4);
  display_.Update_BdDisplay(state_.BdText);
}

void Player::cmdPlay_Click() {
  // Nothing open (a failed load) plays nothing; a second press while one runs is none.
  if (phase_ != Phase::Idle || state_.PlayingBack || state_.Recording || !file_.Is_Open()) {
    return;
  }
  const settings::Settings& s = store_.settings;
  Save_Live_Values();
  form_.Set_Enabled("cmdPlay", false);
  form_.Set_Enabled("cmdLoad", false);
  form_.Set_Caption("lblTagNumber", "");
  state_.PlayingBack = true;
  serial_.Set_RThreshold(0);
  serial_.Clear_InBuffer();
  if (!s.AudioEnable) state_.AudioBytesPerSec = 1000;
  for (const char* off : {"mnuFile", "mnuConnection", "mnuRecording"}) {
    form_.Set_Enabled(off, false);
  }
  if (!state_.OverrideLive) {
    form_.Set_Enabled("chkFreeze", false);
    form_.Set_Enabled("mnuViewDial", false);
  }
  form_.Set_Enabled("cmdStop", true);
  form_.Set_Enabled("cmdRecord", false);
  form_.Set_Enabled("mnuViewRecording", false);

  recorder_.Playback_Starting();
  recordCount_ = file_.RecordCount();
  recorder_.Set_DurationMs(file_.DurationMs());
  const double w = Bar_Width();
  const double from = w > 0 ? state_.SelectionStart / w : 0;
  const double to = w > 0 ? state_.SelectionEnd / w : 1;
  playStartRecord_ = core::Round_Half_Even(from * recordCount_);
  playEndRecord_ = core::Round_Half_Even(to * recordCount_);
  clockFile_ = !s.AudioEnable;
  Seek_Audio(from * recorder_.DurationMs());
  state_.AudioSecond = 0;
  form_.Set_Caption("lblPlayTime", core::Format_PlayTime(0));
  form_.Set_Visible("lblRecordMode", false);
  form_.Set_Visible("chkOveride", true);

  display_.Remove_Needle();
  display_.Print_Panel_Word("PLAYBACK");
  phase_ = Phase::Opening;
  endedInStep_ = false;
  Look_After(kPauseMs);
}

// The end of PLAY's pause: the sound starts and the records follow it.
void Player::Start_Playing() {
  const settings::Settings& s = store_.settings;
  display_.Remove_Needle();
  if (closing_) {
    // No sound without a STOP to end it.
    audio_.Send("stop WavFile", nullptr);
    Stop_Playback();
    return;
  }
  Query_Position();
  lastPosition_ = state_.AudioPosition;
  positionMovedMs_ = clock_.Now_Ms();
  // Fewer than two records have nothing to play: the first step ends it, without sound.
  if (recordCount_ >= 2) audio_.Send("play WavFile", nullptr);
  state_.ModeColour = s.Text_Color;
  state_.ModeText = "Playback";
  display_.Update_ModeDisplay();
  display_.Update_LED(s.Dial_Color);
  form_.Set_Focus("cmdStop");
  state_.RecordNumber = playStartRecord_ == 0 ? 1 : playStartRecord_;
  state_.RestartPending = true;
  phase_ = Phase::Playing;
  Begin_Step();
}

void Player::Show_Progress() {
  bar_.Set_DrawWidth(1);
  bar_.Set_ForeColor(kHighlight);
  const double done =
      recordCount_ > 0 ? static_cast<double>(state_.RecordNumber) / recordCount_ * Bar_Width() : 0;
  bar_.Box(state_.SelectionStart, 25, done, 75, std::nullopt, true);
  // The box paints over the overview, so that stretch is drawn again on top.
  recorder_.Overview().Draw(bar_, state_.SelectionStart, done);
}

void Player::Begin_Step() {
  state_.NewSample = false;
  steps_ = 0;
  Read_Record();
}

// The next record of the step, drawn when the clock reaches its time stamp; the end of the range
// (the file's last record is never shown) ends the playback.
void Player::Read_Record() {
  Show_Progress();
  if (state_.RecordNumber > recordCount_ - 1 || state_.RecordNumber > playEndRecord_) {
    endedInStep_ = true;
    Stop_Playback();
    return;
  }
  if (const auto record = file_.Read(state_.RecordNumber)) state_.CurrentRecord = *record;
  state_.NewSample = true;
  state_.Reading = state_.CurrentRecord.Raw;
  dueMs_ = state_.CurrentRecord.TimeMs;
  Look_After(kFirstLookMs);
}

// Until the audio clock reaches the time stamp or stops; between looks the wait sleeps for the
// time left, at most kMaxWaitMs, so a sample is drawn within a few ms of its time without the
// playback spinning.
void Player::Look_At_Clock() {
  if (closing_) {
    state_.NewSample = false;
    Stop_Playback();
    return;
  }
  if (!runningOn_) Query_Position();
  const double clock = Clock_Ms();
  if (Query_Playing() && clock < dueMs_) {
    Look_After(static_cast<int>(std::clamp(std::ceil(dueMs_ - clock), 1.0, double{kMaxWaitMs})));
    return;
  }
  const settings::Settings& s = store_.settings;
  const double t = Clock_Ms();
  ++state_.RecordNumber;
  ++steps_;
  if (steps_ > state_.LagThresholdSamples) {
    if (state_.LedColour != s.LED_Lag_Color) display_.Update_LED(s.LED_Lag_Color);
    lagTimeMs_ = clock_.Now_Ms();
  }
  // A sample this late is read but not drawn: the next one is read at once.
  if (t - dueMs_ >= kLateMs) {
    Read_Record();
    return;
  }
  Finish_Step();
  Draw_Step();
}

void Player::Finish_Step() {
  const settings::Settings& s = store_.settings;
  if (clock_.Now_Ms() > lagTimeMs_ + kLagHoldMs && state_.LedColour == s.LED_Lag_Color) {
    display_.Update_LED(s.Dial_Color);
  }
  const std::int32_t second = Clock_Second();
  if (second > state_.AudioSecond) {
    state_.AudioSecond = second;
    form_.Set_Caption("lblPlayTime", core::Format_PlayTime(second));
  }
}

// The step's sample down the sample road, and the next step.
void Player::Draw_Step() {
  if (state_.NewSample) {
    playbackStep_.Play_Sample();
    if (log_) {
      Query_Position();
      log_(state_.CurrentRecord.TimeMs, Clock_Ms());
    }
  }
  Begin_Step();
}

void Player::cmdStop_Click() {
  // Pressed again during the pause after "END" it is none.
  if (phase_ == Phase::Opening || phase_ == Phase::Playing) Stop_Playback();
}

void Player::Stop_Playback() {
  runningOn_ = false;  // the time stops with the sound
  audio_.Send("stop WavFile", nullptr);
  display_.Remove_Needle();
  display_.Print_Panel_Word("END");
  form_.Set_Visible("chkOveride", false);
  form_.Set_Visible("lblRecordMode", true);
  phase_ = Phase::Ending;
  // A close does not wait for the pause.
  if (closing_) {
    End_Playback();
  } else {
    Look_After(kPauseMs);
  }
}

void Player::End_Playback() {
  display_.Remove_Needle();
  form_.Set_Caption("lblPlayTime",
                    core::Format_PlayTime(core::Round_Half_Even(recorder_.DurationMs() / 1000.0)));
  state_.RestartPending = true;
  state_.PlayingBack = false;
  state_.NewSample = false;
  Put_Back_Live_Values();
  form_.Set_Enabled("chkFreeze", true);
  form_.Set_Enabled("mnuViewDial", true);
  serial_.Clear_InBuffer();
  serial_.Set_RThreshold(receiveThreshold_);
  recorder_.Playback_Stopped();
  // The step the range's end cut short ends as a step does.
  if (std::exchange(endedInStep_, false)) Finish_Step();
  phase_ = Phase::Idle;
  idle_.Command_Returned();
}

void Player::Window_Closing() {
  if (closing_) return;
  closing_ = true;
  // Handled at the playback's next turn, as soon as the events now pending have run.
  if (phase_ != Phase::Idle) Look_After(kFirstLookMs);
}

void Player::Stop_For_Close() {
  closing_ = true;
  timers_.Set_Enabled(core::TimerId::tmrPlayback, false);
  state_.PlayingBack = false;
  // The recording's gain and dial type must not be saved as the user's.
  Put_Back_Live_Values();
}

}  // namespace recorder
