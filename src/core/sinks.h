#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace core {

// Interfaces given at construction, through which the subsystems reach each other without a
// cycle.
//
// The per-sample road: the device's input reception runs it (the receive event, the frames) and
// hands each sample to the engine, whose Update_Needle draws through MeterDisplay and records
// through RecordWriter; the reception then plots it through GraphSink. The display (or the
// engine's headless one, when nothing is drawn), the recorder and the graph implement these; the
// road's builder (device::Meter_Pipeline) wires them, and is itself the ReceiveSink the device
// link raises and the DialTypeSwitch.
//
// The rest let the window's parts call each other (the layout, the recorder and the player, the
// recording panel, the device link, the Qt layer around the main window); the window's parts
// implement or wire them.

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

// Recording > Save mode; the device link sets it back when the meter cannot keep a recording.
class SaveModeSwitch {
 public:
  virtual ~SaveModeSwitch() = default;
  virtual void mnuRecSaveMode_Click(int index) = 0;
};

// The sample road's record start: what every recording sets apart from its audio and file.
class RecordStart {
 public:
  virtual ~RecordStart() = default;
  virtual void Start_Recording() = 0;
};

// The sample road's playback step: the record in CurrentRecord processed, drawn and plotted.
class PlaybackStep {
 public:
  virtual ~PlaybackStep() = default;
  virtual void Play_Sample() = 0;
};

// The owner of the one open recording file, as the recording panel needs it.
class RecordingFileOwner {
 public:
  virtual ~RecordingFileOwner() = default;
  // Closes the file; nothing when none is open.
  virtual void Close_Recording_File() = 0;
  // Save is no longer offered for the buffer.
  virtual void Forget_Recording() = 0;
};

// What the main window leaves to the toolkit around it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The shutdown has run: leave the event loop.
  virtual void Quit() = 0;
  // Help > About: the about box, modally.
  virtual void Show_About() = 0;
  // File > Sessions...: the session library's window, beside the main window (not modal, so
  // the meter keeps running).
  virtual void Show_Sessions() = 0;
  // A modal box or dialog is up, waiting for its answer: what comes from outside meanwhile
  // (a file handed over by a second start) waits for it to close.
  virtual bool Box_Open() const = 0;
  // Recording > Tags and Notes (or its key): the notes window, shown beside the main window
  // and given the keyboard.
  virtual void Show_Notes() = 0;
};

// What made a close wait (a recording or a playback to be ended first) has ended, so the held
// close may run now.
class CommandIdle {
 public:
  virtual ~CommandIdle() = default;
  virtual void Command_Returned() = 0;
};

}  // namespace core
