#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/session_record.h"
#include "core/types.h"
#include "engine/base_index.h"
#include "engine/gain_step.h"
#include "engine/meter_engine.h"

namespace engine {

namespace {

constexpr std::int32_t kFilterSlew = 50;

}  // namespace

void Meter_Engine::Process_Sample() {
  if (!state_.PlayingBack || state_.OverrideLive) {
    Live_Sample();
  } else {
    Playback_Sample();
  }
}

void Meter_Engine::Live_Sample() {
  const settings::Settings& s = store_.settings;
  auto& recent = work_.Recent;
  if (state_.RestartPending) {
    recent.x1 = state_.Reading;
    recent.x0 = state_.Reading;
  }
  Filter();
  recent.x2 = recent.x1;
  recent.x1 = recent.x0;
  recent.x0 = state_.Reading;
  const std::int32_t m = std::abs(recent.x0 - 2 * recent.x1 + recent.x2);

  const std::int64_t now = clock_.Now_Ms();
  if (m > work_.BodyMotionThreshold) {
    Set_Led(s.LED_BM_Color);
    if (s.FreezeEnable) state_.NeedleFrozen = true;
    work_.BodyMotionActive = true;
    work_.BodyMotionTime = now;
  }
  if (now > work_.BodyMotionTime + work_.BodyMotionHold && work_.BodyMotionActive) {
    if (s.DialType_Index == 1) {
      // Forces one base update at the episode's end; a SET asked for during the freeze
      // stays asked for, so it still happens at this sample's needle calculation.
      const bool requested = state_.SetRequest;
      state_.SetRequest = true;
      Calc_Base();
      state_.SetRequest = requested;
    }
    work_.BodyMotionActive = false;
    state_.NeedleFrozen = false;
    Set_Led(s.Dial_Color);
  }
}

void Meter_Engine::Filter() {
  EngineWork& w = work_;
  const std::int32_t r = state_.Reading;
  auto refill = [&](std::int32_t value) {
    std::fill(w.FilterTaps.begin() + 1, w.FilterTaps.end(), value);
    w.FilterSum = 8 * value;
    work_.FilteredReading = value;
  };
  if (state_.RestartPending) {
    refill(r);
    return;
  }
  w.FilterSum += r - w.FilterTaps[8];
  std::copy_backward(w.FilterTaps.begin() + 1, w.FilterTaps.end() - 1, w.FilterTaps.end());
  w.FilterTaps[1] = r;
  work_.FilteredReading = core::Round_Half_Even(w.FilterSum / 8.0);
  // A jump beyond the slew limit refills the taps so that the average follows at once.
  if (work_.FilteredReading - r > kFilterSlew) refill(r + kFilterSlew);
  if (r - work_.FilteredReading > kFilterSlew) refill(r - kFilterSlew);
}

void Meter_Engine::Playback_Sample() {
  settings::Settings& s = store_.settings;
  const core::SessionRecord& rec = state_.CurrentRecord;
  EngineWork& w = work_;

  if (rec.TagMark == core::kTagMarkByte) {
    state_.TagNumber = rec.TagLow + 256 * rec.TagHigh;
    Show_Tag_Number();
  }
  if (state_.RestartPending) {
    w.Recent.x1 = state_.Reading;
    w.Recent.x0 = state_.Reading;
    BaseWordTexts texts = Decode_Base_Word(rec.Base);
    state_.BaseText = std::move(texts.base);
    display_.Update_BaseDisplay(state_.BaseText);
    state_.BdText = std::move(texts.bd);
    state_.BdCounting = (rec.Flags & core::kBdCountingBit) != 0;
    display_.Update_BdDisplay(state_.BdText);
    w.LastFlags = rec.Flags;
    // The recorded angles belong to the recorded face and frozen state from the first sample,
    // not only from the first change of the flags.
    state_.NeedleFrozen = (rec.Flags & core::kFrozenBit) != 0;
    Show_Recorded_Dial(rec.Flags >> core::kDialShift);
  }
  // A gain beyond the table (not written by this program) plays as the top step.
  const std::int16_t gain = std::min<std::int16_t>(rec.Gain, kMaxGain);
  if (gain != s.Gain) {
    s.Gain = gain;
    display_.Update_SensKnob();
  }
  if (rec.Flags != w.LastFlags) {
    const std::uint8_t changed = rec.Flags ^ w.LastFlags;
    if (changed & core::kLampBits) {
      switch (rec.Flags & core::kLampBits) {
        case 1:
          Set_Led(s.LED_Set_Color);
          break;
        case 2:
          work_.BodyMotionActive = true;
          Set_Led(s.LED_BM_Color);
          break;
        case 3:
          Set_Led(s.LED_Lag_Color);
          break;
        default:
          work_.BodyMotionActive = false;
          Set_Led(s.Dial_Color);
          break;
      }
    }
    state_.NeedleFrozen = (rec.Flags & core::kFrozenBit) != 0;
    if (changed & core::kBdCountingBit) {
      state_.BdCounting = (rec.Flags & core::kBdCountingBit) != 0;
      display_.Update_BdDisplay(state_.BdText);
    }
    Show_Recorded_Dial(rec.Flags >> core::kDialShift);
    w.LastFlags = rec.Flags;
  }
  if (rec.Base == w.LastBaseWord) return;
  BaseWordTexts texts = Decode_Base_Word(rec.Base);
  Set_BaseText(texts.base);
  Set_BdText(texts.bd);
  w.LastBaseWord = rec.Base;
}

void Meter_Engine::Show_Tag_Number() {
  form_.Set_Caption("lblTagNumber", std::to_string(state_.TagNumber));
}

void Meter_Engine::Show_Recorded_Dial(int dial) {
  settings::Settings& s = store_.settings;
  if (dial == s.DialType_Index) return;
  if (dialSwitch_ != nullptr) {
    dialSwitch_->mnuViewDialType_Click(dial);
  } else {
    s.DialType_Index = static_cast<std::int16_t>(dial);  // no window: keep the value only
  }
}

}  // namespace engine
