#pragma once

#include <cstdint>
#include <string>

#include "core/mode_line.h"
#include "core/sinks.h"

namespace engine {

// A display that draws nothing but keeps what a drawn one keeps (the mode line), for running
// the engine without a window.
class Headless_Display : public core::MeterDisplay {
 public:
  void Draw_Needle(std::int32_t) override {}
  void Remove_Needle() override {}
  void Update_LED(core::OleColour) override {}
  void Update_BaseDisplay(const std::string&) override {}
  void Update_BdDisplay(const std::string&) override {}
  void Show_Mode(const std::string& text, core::OleColour colour) override {
    mode_.Show(text, colour);
  }
  std::uint32_t Mode_Version() const override { return mode_.version; }
  void Update_SensKnob() override {}

  const core::ModeLine& Mode() const { return mode_; }

 private:
  core::ModeLine mode_;
};

}  // namespace engine
