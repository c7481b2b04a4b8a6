#include "link_fixture.h"

#include <optional>
#include <ostream>

#include "core/main_form.h"

namespace device_test {

LinkTest::LinkTest()
    : link({port, clock, clock, form, dialogs, splash, state, store, info, mode, &saveModeLog,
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

void LinkTest::Run() {
  // A link that never ends its sequence fails here rather than hanging the suite.
  const std::int64_t limit = clock.Now_Ms() + 10 * 60 * 1000;
  while (link.Busy() && clock.Now_Ms() < limit) events.Process_Events();
  EXPECT_FALSE(link.Busy()) << "still busy after ten minutes";
}

bool LinkTest::Probe() {
  std::optional<bool> found;
  link.Check_Version([&found](bool ok) {
    EXPECT_FALSE(found.has_value()) << "the probe ended twice";
    found = ok;
  });
  Run();
  EXPECT_TRUE(found.has_value()) << "the probe never ended";
  return found.value_or(false);
}

void LinkTest::Connect() {
  bool ended = false;
  link.mnuConnectionConnect_Click([&ended] {
    EXPECT_FALSE(ended) << "the search ended twice";
    ended = true;
  });
  Run();
  EXPECT_TRUE(ended) << "the search never ended";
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
