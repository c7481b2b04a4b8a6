/*
 * Builds the main window's object graph and passes outside input on to it. Main_Window holds a
 * single heap-allocated Parts, whose constructor wires the subsystems to one shared form model,
 * meter state and settings store. Clicks are looked up by control name in a table of handlers,
 * while mouse actions are matched by picture name and forwarded to the display, the engine or the
 * player. Layout calls return through Parts, which relays them to the display, graph and recorder.
 * The accessors return references into Parts, so they are valid only as long as the window lives.
 */
#include "app/shell/main_window.h"

#include <utility>

#include "app/shell/main_window_parts.h"
#include "core/main_form.h"
#include "core/program_info.h"
#include "device/frame.h"
#include "recorder/why_disabled.h"

namespace app {

// Members are built in the order the header declares them, whatever the order here. The shared
// wiring and the recorder receive display before it is constructed, so their constructors must not
// call it; engine is taken from road and therefore has to follow it.
Main_Window::Parts::Parts(const Platform& p, settings::SettingsStore& s, std::string folder,
                          core::CommandIdle& idle, core::WindowHost& windowHost)
    : platform(p),
      host(windowHost),
      store(s),
      appFolder(std::move(folder)),
      sharedWiring(recorder::SharedWiring{form, state, s, p.clock, p.timers, p.serial,
                                          device::kReceiveThreshold, p.audio, p.dialogs, display,
                                          p.picFilePosition, idle}),
      recorder(recorder::RecorderWiring{
          sharedWiring, *this, p.audioSpoolPath,
          std::string(core::kProgramTitle) + " " + core::kVersionNumbers,
          [this] {
            // Read on each call, so a report carries the version and serial number the meter has
            // given by then, not the blank ones from start-up.
            return recorder::MeterIdentity{device.DeviceVersion, device.HardwareSerialNumber};
          },
          p.reports}),
      graph(state, s, p.picGraph),
      display(state, s, form, p.clock, {p.picMeterPanel, p.picKnob, p.picBD}),
      layout(p.window, form, s, {p.picMeterPanel, p.picGraph, p.picFilePosition}, *this),
      road(state, s, form, device, {p.clock, p.timers, p.serial, p.audio},
           {display, recorder, &graph, &layout}),
      engine(road.Engine()),
      recordingPanel(form, state, s, p.audio, p.dialogs, layout, recorder),
      player(recorder::PlayerWiring{sharedWiring, road, engine, recorder, *this}),
      notes(recorder.Notes(), player, state),
      link(device::Device_Link::Wiring{
          p.serial, p.clock, p.timers, form, p.dialogs, p.splash, state, s, device, display,
          &recordingPanel, std::string("Version ") + core::kVersionNumbers, &road, &idle}),
      loadStep(p.clock, p.timers, core::TimerId::tmrLoad) {}

void Main_Window::Parts::Panel_Sized(double widthTwips, double heightTwips, int widthPx,
                                     int heightPx) {
  display.Set_Panel_Size(widthTwips, heightTwips, widthPx, heightPx);
}
void Main_Window::Parts::Init_Graph() {
  graph.Init_Graph();
}
void Main_Window::Parts::Draw_Panel() {
  display.Draw_Panel();
}
void Main_Window::Parts::Draw_Selection() {
  recorder.Draw_Position_Bar();
}

// Static because it runs as the initialiser of the form member, before the later members that look
// up controls exist.
core::FormModel Main_Window::Parts::Built_Form() {
  core::FormModel form;
  core::Build_Main_Form(form);
  return form;
}

Main_Window::Main_Window(const Platform& platform, settings::SettingsStore& store,
                         std::string appFolder, core::WindowHost& host)
    : parts_(std::make_unique<Parts>(platform, store, std::move(appFolder),
                                     static_cast<core::CommandIdle&>(*this), host)) {
  Build_Click_Table();
  // A grey button says what would make it usable.
  Parts& parts = *parts_;
  // Capturing Parts by reference is sound because it sits on the heap and owns the form that keeps
  // this callback. The cause is worked out at each query, so the text follows the current state.
  parts.form.Set_Why_Disabled([&parts](const core::Control& c) {
    return recorder::Why_Disabled(c.name, parts.Disabled_Cause());
  });
  // The notes window has something to show while a recording is made, held or loaded.
  parts.recorder.Notes().Add_Observer(
      [&parts] { parts.form.Set_Enabled("mnuRecNotes", parts.recorder.Notes().Holding()); });
}

recorder::DisabledCause Main_Window::Parts::Disabled_Cause() const {
  const settings::Settings& s = store.settings;
  // The second flag needs both conditions: index 2 with an empty SavePath sets it, index 1 never
  // does.
  return {store.session.CommPortNumber != 0, s.RecordingMode_Index >= 2 && s.SavePath.empty(),
          state.Recording, state.PlayingBack, recorder.Has_Recording()};
}

// Defined here because unique_ptr needs the complete Parts type to delete it, and the public
// header only declares it.
Main_Window::~Main_Window() = default;

core::FormModel& Main_Window::Form() {
  return parts_->form;
}
engine::MeterState& Main_Window::State() {
  return parts_->state;
}
recorder::Recorder& Main_Window::Recorder() {
  return parts_->recorder;
}
recorder::Player& Main_Window::Player() {
  return parts_->player;
}
recorder::Notes_Window& Main_Window::Notes() {
  return parts_->notes;
}

void Main_Window::Show_Notes() {
  // Repeats the condition that enables mnuRecNotes, since a caller may arrive without going
  // through that menu item.
  if (parts_->recorder.Notes().Holding()) parts_->host.Show_Notes();
}
const device::DeviceInfo& Main_Window::Device() const {
  return parts_->device;
}

bool Main_Window::Key_Released() const {
  return parts_->keyReleased;
}

bool Main_Window::Has_Click(std::string_view name) const {
  return parts_->clicks.contains(std::string(name));
}

bool Main_Window::Click(std::string_view name, int index) {
  auto it = parts_->clicks.find(std::string(name));
  // An unknown name leaves the model untouched.
  if (it == parts_->clicks.end()) return false;
  core::FormModel& form = parts_->form;
  // A click on a check box flips its value first, as the box itself does.
  if (form.Has(name) && form.Get(name).kind == core::ControlKind::CheckBox) {
    const core::ControlId id = form.Id(name);
    // The handler below thus reads the new value: 1 becomes 0, and anything else becomes 1.
    form.Set_Value(id, form.Get(id).value == 1 ? 0 : 1);
  }
  it->second(index);
  return true;
}

void Main_Window::Mouse(std::string_view name, core::MouseAction action, int button, double x,
                        double y) {
  Parts& p = *parts_;
  if (name == "picKnob") {
    if (action == core::MouseAction::Down) p.display.picKnob_MouseDown(button, 0, x, y);
    if (action == core::MouseAction::Move) p.display.picKnob_MouseMove(button, 0, x, y);
  } else if (name == "picBD") {
    if (action == core::MouseAction::Down) p.engine.picBD_MouseDown();
    if (action == core::MouseAction::Up) p.engine.picBD_MouseUp();
  } else if (name == "picFilePosition") {
    if (action == core::MouseAction::Down) p.player.picFilePosition_MouseDown(button, x);
    if (action == core::MouseAction::Move) p.player.picFilePosition_MouseMove(button, x);
    if (action == core::MouseAction::Up) p.player.picFilePosition_MouseUp(button, x);
  }
}

void Main_Window::Form_Resize() {
  parts_->layout.Form_Resize();
}

void Main_Window::Measure_Window_Borders_And_Resize() {
  parts_->layout.Measure_Window_Borders();
  parts_->layout.Form_Resize();
  // A frame larger than the one the window was placed for may push it off the work area.
  parts_->layout.Fit_Window_To_Work_Area();
}

}  // namespace app
