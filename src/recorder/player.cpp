#include "recorder/player.h"

#include <algorithm>
#include <cmath>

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
      events_(w.shared.events),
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
      idle_(w.shared.idle) {}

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

void Player::Pause() {
  const std::int64_t end = clock_.Now_Ms() + kPauseMs;
  while (!closing_) {
    const std::int64_t left = end - clock_.Now_Ms();
    if (left <= 0) break;
    events_.Wait_Events(static_cast<int>(std::min<std::int64_t>(left, 50)));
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
  if (busy_ || recorder_.Busy() || state_.PlayingBack || state_.Recording || !file_.Is_Open()) {
    return;
  }
  busy_ = true;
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
  Pause();
  display_.Remove_Needle();
  if (!state_.PlayingBack || closing_) {
    // STOP came during the pause (or the window is closing): no sound without a STOP to end it.
    audio_.Send("stop WavFile", nullptr);
    if (state_.PlayingBack) recorder_.cmdStop_Click();
  } else {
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
    looping_ = true;
    jumped_ = false;
    while (state_.PlayingBack) {
      Play_Next_Sample();
      if (closing_ && state_.PlayingBack) recorder_.cmdStop_Click();
      if (state_.NewSample && state_.PlayingBack) {
        playbackStep_.Play_Sample();
        if (log_) {
          Query_Position();
          log_(state_.CurrentRecord.TimeMs, Clock_Ms());
        }
      }
    }
  }
  looping_ = false;
  busy_ = false;
  idle_.Command_Returned();
}

void Player::Show_Progress() {
  bar_.Set_DrawWidth(1);
  bar_.Set_ForeColor(kHighlight);
  const double done =
      recordCount_ > 0 ? static_cast<double>(state_.RecordNumber) / recordCount_ * Bar_Width() : 0;
  bar_.Box(state_.SelectionStart, 25, done, 75, std::nullopt, true);
  recorder_.Overview().Draw(bar_, state_.SelectionStart, done);
}

void Player::Play_Next_Sample() {
  const settings::Settings& s = store_.settings;
  state_.NewSample = false;
  int steps = 0;
  double t = 0;
  for (;;) {
    Show_Progress();
    if (state_.RecordNumber > recordCount_ - 1 || state_.RecordNumber > playEndRecord_) {
      recorder_.cmdStop_Click();
      break;
    }
    if (const auto record = file_.Read(state_.RecordNumber)) state_.CurrentRecord = *record;
    state_.NewSample = true;
    state_.Reading = state_.CurrentRecord.Raw;
    const std::int32_t due = state_.CurrentRecord.TimeMs;
    if (!Wait_For_Clock(due)) {
      // STOP (or the close) came during the wait and has ended the playback.
      state_.NewSample = false;
      return;
    }
    if (jumped_) {
      // A Page key moved the playback during the wait: go on from its record.
      jumped_ = false;
      state_.NewSample = false;
      continue;
    }
    t = Clock_Ms();
    ++state_.RecordNumber;
    ++steps;
    if (steps > state_.LagThresholdSamples) {
      if (state_.LedColour != s.LED_Lag_Color) display_.Update_LED(s.LED_Lag_Color);
      lagTimeMs_ = clock_.Now_Ms();
    }
    if (t - due < kLateMs) break;
  }
  if (clock_.Now_Ms() > lagTimeMs_ + kLagHoldMs && state_.LedColour == s.LED_Lag_Color) {
    display_.Update_LED(s.Dial_Color);
  }
  const std::int32_t second = Clock_Second();
  if (second > state_.AudioSecond) {
    state_.AudioSecond = second;
    form_.Set_Caption("lblPlayTime", core::Format_PlayTime(second));
  }
}

// Until the audio clock reaches `due` or stops. Events run meanwhile; between looks the wait
// sleeps for the time left, at most kMaxWaitMs, so a sample is drawn within a few ms of its time
// without the loop spinning. False when the playback ended during the wait.
bool Player::Wait_For_Clock(std::int32_t due) {
  events_.Process_Events();
  for (;;) {
    if (!state_.PlayingBack || closing_) return false;
    if (jumped_) return true;
    if (!runningOn_) Query_Position();
    const double t = Clock_Ms();
    if (!Query_Playing() || t >= due) return true;
    const double left = due - t;
    events_.Wait_Events(static_cast<int>(std::clamp(std::ceil(left), 1.0, double{kMaxWaitMs})));
  }
}

void Player::Stop_Playback() {
  looping_ = false;
  runningOn_ = false;  // the time stops with the sound
  audio_.Send("stop WavFile", nullptr);
  display_.Remove_Needle();
  display_.Print_Panel_Word("END");
  form_.Set_Visible("chkOveride", false);
  form_.Set_Visible("lblRecordMode", true);
  Pause();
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
}

void Player::Stop_For_Close() {
  closing_ = true;
  state_.PlayingBack = false;
  // The recording's gain and dial type must not be saved as the user's.
  Put_Back_Live_Values();
}

}  // namespace recorder
