#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace core {

// The per-sample road crosses subsystems only through these sinks, given at construction, so
// no cycle forms: the engine runs the road; display, recorder and graph implement the sinks;
// the sample road's builder (device::Meter_Pipeline) and the window's parts wire them.

// Drawing side of the meter: needle, lamp, readouts, mode line, knob.
class MeterDisplay {
 public:
  virtual ~MeterDisplay() = default;
  // The drawing half of Update_Needle: erase the old needle and draw the one at this angle.
  virtual void Draw_Needle(std::int32_t angle) = 0;
  virtual void Remove_Needle() = 0;
  // Draws the lamp and records LedColour (unchanged for a dial type outside 0..2).
  virtual void Update_LED(OleColour colour) = 0;
  virtual void Update_BaseDisplay(const std::string& text) = 0;
  virtual void Update_BdDisplay(const std::string& text) = 0;
  virtual void Update_ModeDisplay() = 0;
  virtual void Update_SensKnob() = 0;
  // A word across the dial ("PLAYBACK", "END") in the text colour, over what is drawn.
  virtual void Print_Panel_Word(const std::string& word) { (void)word; }
};

// Appends one record to the open recording while recording.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual void Write_Record(std::int16_t needle, std::uint8_t frameCode) = 0;
};

// Adds the current reading to the chart strip.
class GraphSink {
 public:
  virtual ~GraphSink() = default;
  virtual void Update_Graph() = 0;
};

// The input side of the meter link: what the port's receive event runs.
class ReceiveSink {
 public:
  virtual ~ReceiveSink() = default;
  virtual void Comm1_OnComm() = 0;
};

// What a layout pass redraws once it has placed the controls.
class LayoutTargets {
 public:
  virtual ~LayoutTargets() = default;
  // The meter panel's new size, in twips and in pixels, before anything is drawn on it.
  virtual void Panel_Sized(double widthTwips, double heightTwips, int widthPx, int heightPx) = 0;
  virtual void Init_Graph() = 0;
  virtual void Draw_Panel() = 0;
  // The position bar's selected range.
  virtual void Draw_Selection() = 0;
};

// View > Dial Type: switches the dial (check marks, BD counter menu, needle and layout).
class DialTypeSwitch {
 public:
  virtual ~DialTypeSwitch() = default;
  virtual void mnuViewDialType_Click(int index) = 0;
};

// Window layout pass (Form_Resize), which repaints the panel.
class LayoutSink {
 public:
  virtual ~LayoutSink() = default;
  virtual void Form_Resize() = 0;
};

}  // namespace core
