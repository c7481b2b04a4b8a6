/*
 * Test doubles for the engine's outputs, which store what they receive in public members so that a
 * test can compare it after driving the engine. Calls are appended in order, so back() of a list
 * is the latest one. Mode texts go to a ModeLine instead of a list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mode_line.h"
#include "core/sinks.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine_test {

// Keeps every call.
class RecordingDisplay : public core::MeterDisplay {
 public:
  void Draw_Needle(std::int32_t angle) override { needles.push_back(angle); }
  void Remove_Needle() override {}
  void Update_LED(core::OleColour colour) override { leds.push_back(colour); }
  void Update_BaseDisplay(const std::string& text) override { baseTexts.push_back(text); }
  void Update_BdDisplay(const std::string& text) override { bdTexts.push_back(text); }
  void Show_Mode(const std::string& text, core::OleColour colour) override {
    mode.Show(text, colour);
  }
  // The version comes from the same ModeLine that Show_Mode writes to, so it reflects those calls.
  std::uint32_t Mode_Version() const override { return mode.version; }
  void Update_SensKnob() override { ++knobDraws; }

  // The mode line is left as it is, so its text and version carry over into the next phase of a
  // test.
  void Clear() {
    needles.clear();
    leds.clear();
    baseTexts.clear();
    bdTexts.clear();
    knobDraws = 0;
  }

  std::vector<std::int32_t> needles;
  std::vector<core::OleColour> leds;
  std::vector<std::string> baseTexts;
  std::vector<std::string> bdTexts;
  int knobDraws = 0;
  core::ModeLine mode;
};

struct WrittenRecord {
  std::int16_t needle;
  std::uint8_t frameCode;
};

class RecordingWriter : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t needle, std::uint8_t frameCode) override {
    records.push_back({needle, frameCode});
  }
  std::vector<WrittenRecord> records;
};

class RecordingDialSwitch : public core::DialTypeSwitch {
 public:
  void mnuViewDialType_Click(int index) override { clicks.push_back(index); }
  std::vector<int> clicks;
};

}  // namespace engine_test
