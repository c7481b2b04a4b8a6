#include "engine/meter_engine.h"

namespace engine {

Meter_Engine::Meter_Engine(MeterState& state, settings::SettingsStore& store,
                           const core::Clock& clock, core::Timers& timers, core::FormModel& form,
                           core::MeterDisplay& display, core::RecordWriter& writer)
    : state_(state), store_(store), clock_(clock), timers_(timers), form_(form),
      display_(display), writer_(writer) {}

void Meter_Engine::Process_Sample() {}
void Meter_Engine::Filter() {}
void Meter_Engine::Calc_Needle(std::int32_t&, std::int32_t& angle) { angle = 0; }
void Meter_Engine::Calc_Base() {}
void Meter_Engine::Update_Needle() {}
void Meter_Engine::Go_Up() {}
void Meter_Engine::Go_Down() {}
void Meter_Engine::mnuSettingsLagThreshold_Click(int) {}
void Meter_Engine::mnuSettingsBodyMotionThreshold_Click(int) {}
void Meter_Engine::mnuSetNeedleBDOn_Click() {}
void Meter_Engine::mnuSetNeedleBDOff_Click() {}
void Meter_Engine::chkFreeze_Click() {}
void Meter_Engine::chkOveride_Click() {}
void Meter_Engine::Set_Freeze_Box(bool) {}
void Meter_Engine::picBD_MouseDown() {}
void Meter_Engine::picBD_MouseUp() {}
void Meter_Engine::tmrBdMouseDown_Timer() {}
void Meter_Engine::tmrLED_Timer() {}
void Meter_Engine::tmrRise_Timer() {}
void Meter_Engine::tmrFall_Timer() {}
void Meter_Engine::Wire_Timers() {}
void Meter_Engine::Set_Start_Values() {}
void Meter_Engine::Request_Set() {}
void Meter_Engine::Toggle_BdCounting() {}
void Meter_Engine::Zero_BdCounter() {}
void Meter_Engine::Toggle_Freeze() {}
void Meter_Engine::Add_Tag() {}

}  // namespace engine
