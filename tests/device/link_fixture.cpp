/*
 * Sets up the shared link fixture with a built form and fixed settings, scripts a meter's answer,
 * and turns port writes and menu state into values that tests can compare.
 */
#include "link_fixture.h"

#include <ostream>

#include "core/main_form.h"

namespace device_test {

// The link is the last member declared in the class, so the objects it is given here already
// exist.
LinkTest::LinkTest()
    : link({port, clock, events, form, dialogs, splash, state, store, info, display, &saveModeLog,
            "Version 1.0.3", &receiver}) {
  core::Build_Main_Form(form);
  store.settings.Text_Color = kTextColour;
  store.settings.RecordingMode_Index = 2;
}

void LinkTest::Meter_On(int number, std::string reply) {
  port.Set_Present(number, true);
  // Number and reply are captured by value because the answer is called long after this function
  // returns.
  port.Set_Answer([number, reply](doubles::ScriptedSerialPort& p, int at, const std::string& text) {
    if (at == number && text == "V\r") p.Feed(reply);
  });
}

std::vector<W> LinkTest::Writes_Since(std::int64_t fromMs) const {
  std::vector<W> out;
  for (const auto& w : port.Writes()) out.push_back({w.port, w.text, w.atMs - fromMs});
  return out;
}

std::string LinkTest::Port_Menu() const {
  std::string captions;
  for (core::ControlId id : form.Array("mnuConnectionPortComm")) {
    const core::Control& c = form.Get(id);
    if (!c.visible) continue;
    captions += (captions.empty() ? "" : "|") + c.caption + (c.checked ? "*" : "");
  }
  return captions;
}

// Shows a trailing carriage return as \r, keeping failure messages on one line.
void PrintTo(const W& w, std::ostream* os) {
  *os << "{" << w.port << ", \""
      << (w.text.empty() || w.text.back() != '\r' ? w.text
                                                  : w.text.substr(0, w.text.size() - 1) + "\\r")
      << "\", " << w.atMs << "}";
}

}  // namespace device_test
