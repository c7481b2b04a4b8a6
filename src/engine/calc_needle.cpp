#include "core/session_record.h"
#include "core/types.h"
#include "engine/gain_step.h"
#include "engine/meter_engine.h"

namespace engine {

namespace {

constexpr std::int32_t kSetAngle = core::kTraditionalSetAngle;
constexpr std::int32_t kOffScale = 10000;
constexpr std::int32_t kClampAngle = 10500;
constexpr std::int32_t kReentryLimit = 8000;
constexpr std::int32_t kReentryLow = -3497;  // re-enters near -6000 after a fall past +8000
constexpr std::int32_t kReentryHigh = 8503;  // re-enters near +6000 after a rise past -8000

// Products stay well inside 32 bits for readings 0..65535 and gains up to 40; the wide type
// only guards set points carried over from another dial type.
std::int32_t Scaled(std::int32_t setPoint, std::int32_t x, std::int32_t m) {
  return static_cast<std::int32_t>((std::int64_t{setPoint} - x) * m);
}

}  // namespace

void Meter_Engine::Calc_Needle(std::int32_t& x, std::int32_t& angle) {
  const settings::Settings& s = store_.settings;
  const std::int32_t m = Gain_Step(s.Gain).multiplier;
  if (state_.RestartPending) {
    work_.SetPoint = x;
    angle = s.DialType_Index == 0 ? 0 : kSetAngle;
  } else {
    switch (s.DialType_Index) {
      case 0:
        angle = Circular_Angle(x, m);
        break;
      case 1:
        angle = Traditional_Angle(x, m, false);
        break;
      case 2:
        angle = Traditional_Angle(x, m, true);
        break;
      default:
        angle = 0;
        break;
    }
  }
  work_.LastGain = s.Gain;
  work_.LastNeedleAngle = angle;
}

std::int32_t Meter_Engine::Circular_Angle(std::int32_t x, std::int32_t m) {
  EngineWork& w = work_;
  // Moving the set point with the gain or the freeze keeps the needle where it stands.
  if (store_.settings.Gain != w.LastGain) work_.SetPoint = w.LastNeedleAngle / m + x;
  std::int32_t angle = 0;
  if (state_.NeedleFrozen) {
    work_.SetPoint = w.LastNeedleAngle / m + x;
    angle = w.LastNeedleAngle;
  } else {
    angle = core::Wrap16(Scaled(work_.SetPoint, x, m));  // the needle keeps turning
  }
  if (state_.SetRequest) {  // honoured even while frozen
    state_.SetRequest = false;
    work_.SetPoint = x;
    angle = 0;
    Flash_Set_Lamp();
  }
  return angle;
}

std::int32_t Meter_Engine::Traditional_Angle(std::int32_t x, std::int32_t m, bool continuous) {
  EngineWork& w = work_;
  if (store_.settings.Gain != w.LastGain) {
    work_.SetPoint = (w.LastNeedleAngle - kSetAngle) / m + x;
  }
  if (state_.NeedleFrozen) {  // a SET waits until the freeze ends
    work_.SetPoint = (w.LastNeedleAngle - kSetAngle) / m + x;
    return w.LastNeedleAngle;
  }
  if (continuous) {
    const std::int32_t d = Scaled(work_.SetPoint, x, m) + kSetAngle;
    if (d > kReentryLimit) {
      work_.SetPoint = kReentryLow / m + x;
    } else if (d < -kReentryLimit) {
      work_.SetPoint = kReentryHigh / m + x;
    }
  }
  std::int32_t angle = Scaled(work_.SetPoint, x, m) + kSetAngle;
  if (!continuous) {
    // Off-scale: re-centre after the timer's delay unless the needle comes back first.
    if (angle > kOffScale) {
      if (angle > kClampAngle) angle = kClampAngle;
      if (!timers_.Enabled(core::TimerId::tmrFall))
        timers_.Set_Enabled(core::TimerId::tmrFall, true);
    } else if (angle < -kOffScale) {
      if (angle < -kClampAngle) angle = -kClampAngle;
      if (!timers_.Enabled(core::TimerId::tmrRise))
        timers_.Set_Enabled(core::TimerId::tmrRise, true);
    } else {
      if (timers_.Enabled(core::TimerId::tmrRise))
        timers_.Set_Enabled(core::TimerId::tmrRise, false);
      if (timers_.Enabled(core::TimerId::tmrFall))
        timers_.Set_Enabled(core::TimerId::tmrFall, false);
    }
  }
  if (state_.SetRequest) {
    state_.SetRequest = false;
    work_.SetPoint = x;
    angle = kSetAngle;
    Flash_Set_Lamp();
  }
  return angle;
}

}  // namespace engine
