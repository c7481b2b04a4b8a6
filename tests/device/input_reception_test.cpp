#include <gtest/gtest.h>

#include <string>

#include "device/ext_switch.h"
#include "input_rig.h"

namespace input_test {
namespace {

const core::Control& Ctl(Rig& r, const char* name) {
  return r.form.Get(name);
}

TEST(ComInput, ReadingLettersOfModels40And3A) {
  const struct {
    const char* model;
    int switchMode;
    const char* bytes;
    std::int32_t reading;
    bool sample;
    char frameCode;
    bool setRequest;
    int tag;
  } cases[] = {
      {"40", 1, "P1234\r", 0x1234, true, 'P', false, 0},
      {"3A", 1, "O00FF\r", 255, true, 'O', false, 0},  // "O" is kept in the recording
      {"40", 1, "T0010\r", 16, true, 'P', true, 0},    // switch sets the needle
      {"3A", 2, "T0010\r", 16, true, 'P', false, 1},   // switch writes a tag
      {"40", 2, "P0G00\r", 7, true, 'P', false, 0},    // invalid hex: reading kept, letter acts
      {"3A", 2, "T00G0\r", 7, true, 'P', false, 1},    // the switch acts on a bad value too
      {"3A", 1, "L0010\r", 16, false, 'L', false, 0},  // not a letter of the model
      {"40", 1, "X0001\r", 1, false, 'X', false, 0},
      {"77", 1, "P0001\r", 1, false, 'P', false, 0},  // unknown model acts on no letter
  };
  for (const auto& k : cases) {
    Rig r(k.model);
    r.store.settings.SwitchMode_Index = static_cast<std::int16_t>(k.switchMode);
    r.state.Reading = 7;
    r.state.SetRequest = false;
    r.Com_Input(k.bytes);
    SCOPED_TRACE(std::string(k.model) + " " + k.bytes);
    EXPECT_EQ(r.state.Reading, k.reading);
    EXPECT_EQ(r.state.NewSample, k.sample);
    EXPECT_EQ(r.state.FrameCode, k.frameCode);
    EXPECT_EQ(r.state.SampleCount, 1);
    EXPECT_EQ(r.state.SetRequest, k.setRequest);
    EXPECT_EQ(r.state.TagNumber, k.tag);
    EXPECT_EQ(r.state.TagPending, k.tag > 0);
    EXPECT_EQ(Ctl(r, "lblTagNumber").caption, k.tag > 0 ? std::to_string(k.tag) : "TAG");
    EXPECT_EQ(r.display.Mode().text, k.sample ? "Input OK" : "");
  }
}

// A frame holds a letter and four digits; a chunk with more kept characters than that did not
// come from a meter. It is not a sample: no reading, no letter acted on, no place on the
// recording clock, no count toward the lag.
TEST(ComInput, AChunkLongerThanAFrameIsLineNoise) {
  const struct {
    const char* model;
    std::string noise;
  } cases[] = {
      {"40", "P12345\r"},                         // one digit too many
      {"40", "T00100\r"},                         // would have written a tag
      {"3A", "O00FF00FF\r"}, {"31", "X00000\r"},  // would have counted a radio-link error
      {"31", "L8000L\r"},    {"40", "\223P\3771,Z#9Q\001A\n7B\r"},  // what a noisy line gives
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.noise);
    Rig r(k.model, 1);
    r.store.settings.SwitchMode_Index = 2;
    r.state.Reading = 7;
    r.Receive(k.noise);
    EXPECT_EQ(r.state.Reading, 7);
    EXPECT_FALSE(r.state.NewSample);
    EXPECT_EQ(r.state.SampleCount, 0);
    EXPECT_EQ(r.state.FrameCode, 0);
    EXPECT_EQ(r.state.TagNumber, 0);
    EXPECT_EQ(r.road.Reception().Work().LinkErrors, 0);
    EXPECT_TRUE(r.writer.written.empty());

    // Between two frames it takes no frame's place: one sample, two frames counted, and with a
    // lag threshold of 1 a run of one frame and noise is no lag.
    const char* frame = k.model == std::string("31") ? "R0100\r" : "P0100\r";
    r.Receive(k.noise + frame + k.noise);
    EXPECT_EQ(r.writer.written.size(), 1u);
    if (!r.writer.written.empty()) {
      EXPECT_EQ(r.writer.written.back().reading, 0x100);
    }
    EXPECT_EQ(r.state.SampleCount, 1);
    EXPECT_EQ(r.state.FrameCode, 'P');
    EXPECT_NE(r.state.LedColour, r.store.settings.LED_Lag_Color);
  }

  // Cut by the deadline, the same: what came in the 0.2 s is longer than a frame.
  Rig cut;
  cut.Receive("P123");
  cut.Receive("456");
  cut.clock.Advance_To(1201);
  EXPECT_FALSE(cut.road.Reception().Frame_Pending());
  EXPECT_EQ(cut.state.Reading, 0);
  EXPECT_EQ(cut.state.SampleCount, 0);
  EXPECT_TRUE(cut.writer.written.empty());
}

// The menu click moves the check mark and changes the stored mode, and the next T frame follows
// it. Mode 2 counts a tag, mode 1 raises SetRequest.
TEST(ExtSwitchMode, MenuChoiceDecidesWhatTheSwitchFrameDoes) {
  Rig r;
  device::mnuSettingsExtSwMode_Click(r.store.settings, r.form, 2);
  EXPECT_FALSE(r.form.Get("mnuSettingsExtSwMode", 1).checked);
  EXPECT_TRUE(r.form.Get("mnuSettingsExtSwMode", 2).checked);
  r.state.SetRequest = false;
  r.Com_Input("T0001\r");
  EXPECT_EQ(r.state.TagNumber, 1);
  EXPECT_FALSE(r.state.SetRequest);

  device::mnuSettingsExtSwMode_Click(r.store.settings, r.form, 1);
  EXPECT_TRUE(r.form.Get("mnuSettingsExtSwMode", 1).checked);
  EXPECT_FALSE(r.form.Get("mnuSettingsExtSwMode", 2).checked);
  r.Com_Input("T0001\r");
  // Still 1 after the second T frame: in mode 1 the switch adds no tag.
  EXPECT_EQ(r.state.TagNumber, 1);
  EXPECT_TRUE(r.state.SetRequest);
  EXPECT_TRUE(r.port.Writes().empty());  // nothing goes to the device
}

// A lone carriage return is a frame without content. It raises SampleCount but keeps the reading
// and the frame code, and it takes back the NewSample flag left by the frame before.
TEST(ComInput, EmptyFrameCountsButIsNoSample) {
  Rig r("40", 1);
  r.Com_Input("P0100\r");
  r.Com_Input("\r");
  EXPECT_EQ(r.state.Reading, 0x100);
  EXPECT_EQ(r.state.FrameCode, 'P');
  EXPECT_FALSE(r.state.NewSample);
  EXPECT_EQ(r.state.SampleCount, 2);

  // In a burst it still counts toward the lag threshold.
  r.Receive("P0200\r\r");
  EXPECT_EQ(r.state.Reading, 0x200);
  // Two frames came before the burst and two are in it, the empty one included.
  EXPECT_EQ(r.state.SampleCount, 4);
  EXPECT_EQ(r.state.LedColour, r.store.settings.LED_Lag_Color);
}

// With recording off a frame is still a sample, but SampleCount stays at 0, the frame code ends as
// 0 instead of O, and AudioSecond falls from 3 to 0.
TEST(ComInput, NotRecordingCountsNoSamples) {
  Rig r;
  r.state.Recording = false;
  r.state.AudioSecond = 3;
  r.Com_Input("O0001\r");
  EXPECT_EQ(r.state.SampleCount, 0);
  EXPECT_EQ(r.state.FrameCode, 0);
  EXPECT_EQ(r.state.AudioSecond, 0);
  EXPECT_TRUE(r.state.NewSample);
}

// On model 31 an L frame is multiplied by 1.068, rounded with halves going to the even number, and
// capped: FFFF would otherwise give 69991. Rounding halves upward would turn 76A7 into 32441,
// while 007D gives 134 under either rule, so both rows are needed.
TEST(ComInput, LocalSensorScalesAndCaps) {
  const struct {
    const char* bytes;
    std::int32_t reading;
  } cases[] = {
      {"L8000\r", 34996},  // 32768 x 1.068 = 34996.224
      {"LFFFF\r", 65535},  // over the cap
      {"L0001\r", 1},     {"L0000\r", 0},
      {"L76A7\r", 32440},  // 30375 x 1.068 = 32440.5 exactly: to the even neighbour
      {"L007D\r", 134},    // 125 x 1.068 = 133.5: up to the even neighbour
  };
  for (const auto& k : cases) {
    Rig r("31");
    r.Com_Input(k.bytes);
    EXPECT_EQ(r.state.Reading, k.reading) << k.bytes;
    EXPECT_EQ(r.state.FrameCode, 'P') << k.bytes;
    EXPECT_TRUE(r.state.NewSample) << k.bytes;
  }
}

// The kept reading must not go through the scaling a second time: 34996 x 1.068 would show as
// 37376.
TEST(ComInput, LocalFrameThatDoesNotConvertKeepsTheScaledReading) {
  Rig r("31");
  r.Com_Input("L8000\r");
  r.Com_Input("L80G0\r");
  EXPECT_EQ(r.state.Reading, 34996);
  EXPECT_TRUE(r.state.NewSample);
}

// The check marks follow the letter that arrives, not a menu click, and hv3SensorMode changes
// along with them. It is set to true first, so the false after the L frame is the frame's own
// work.
TEST(ComInput, SensorFramesSetTheCheckMarks) {
  Rig r("31");
  r.store.settings.hv3SensorMode = true;
  r.Com_Input("L0001\r");
  EXPECT_TRUE(Ctl(r, "mnuSensorLocal").checked);
  EXPECT_FALSE(Ctl(r, "mnuSensorRemote").checked);
  EXPECT_FALSE(r.store.settings.hv3SensorMode);
  r.Com_Input("R0002\r");
  EXPECT_FALSE(Ctl(r, "mnuSensorLocal").checked);
  EXPECT_TRUE(Ctl(r, "mnuSensorRemote").checked);
  EXPECT_TRUE(r.store.settings.hv3SensorMode);
  EXPECT_EQ(r.state.Reading, 2);
  EXPECT_EQ(r.state.FrameCode, 'P');
}

TEST(ComInput, LinkShowsAfterSixErrorsAndClearsAfterFiveGoodFrames) {
  Rig r("31");
  r.road.Mode().Set_Status(device::Link_Mode::Shown::InputOk);
  r.road.Mode().Show_Input_Status();
  r.display.modeUpdates = 0;
  for (int i = 1; i <= 5; ++i) r.Com_Input("X0000\r");
  EXPECT_EQ(r.road.Reception().Work().LinkErrors, 5);
  EXPECT_EQ(r.display.Mode().text, "Input OK");
  r.Com_Input("X0000\r");
  EXPECT_EQ(r.road.Reception().Work().LinkErrors, 5);
  EXPECT_EQ(r.display.Mode().text, "LINK");
  EXPECT_EQ(r.display.Mode().colour, core::kRed);
  EXPECT_EQ(r.state.FrameCode, 'P');
  EXPECT_EQ(r.display.modeUpdates, 1);

  r.Com_Input("R0000\r");
  EXPECT_EQ(r.road.Reception().Work().LinkErrors, 4);
  EXPECT_EQ(r.display.Mode().text, "LINK");
  for (int i = 0; i < 3; ++i) r.Com_Input("R0000\r");
  EXPECT_EQ(r.display.Mode().text, "LINK");
  r.Com_Input("R0000\r");
  EXPECT_EQ(r.road.Reception().Work().LinkErrors, 0);
  EXPECT_EQ(r.display.Mode().text, "Input OK");
  EXPECT_EQ(r.display.Mode().colour, r.store.settings.Text_Color);
  EXPECT_EQ(r.display.modeUpdates, 2);
}

TEST(ComInput, RemoteReadingsShowInputOkAsLocalOnesDo) {
  Rig r("31");
  // A start on the remote sensor: nothing shown yet.
  r.Com_Input("R1234\r");
  EXPECT_EQ(r.display.Mode().text, "Input OK");
  EXPECT_EQ(r.display.Mode().colour, r.store.settings.Text_Color);
  r.Com_Input("R1234\r");
  EXPECT_EQ(r.display.modeUpdates, 1) << "drawn once";
}

// The link remembers what it showed, but another subsystem's text over it ("Record" at a record
// start) is not the link's: the next sample shows the input's status again.
TEST(ComInput, ATextOfAnotherSubsystemIsReplacedByTheNextSample) {
  for (const char* model : {"40", "31"}) {
    Rig r(model);
    const char* frame = std::string(model) == "40" ? "P1000\r" : "R1000\r";
    r.Com_Input(frame);
    ASSERT_EQ(r.display.Mode().text, "Input OK");
    r.road.Start_Recording();
    ASSERT_EQ(r.display.Mode().text, "Record");
    r.Com_Input(frame);
    EXPECT_EQ(r.display.Mode().text, "Input OK") << model;
    EXPECT_EQ(r.display.Mode().colour, r.store.settings.Text_Color) << model;
  }
}

// One receive event decodes all waiting frames but writes a single record, with the reading of the
// last one. Both frames still count in SampleCount, and the receive threshold is back at 5
// afterwards.
TEST(CommOnComm, TwoWaitingFramesGiveOneSampleAndLightTheLagLamp) {
  Rig r("40", 1);
  r.Receive("P0100\rP0200\r");
  ASSERT_EQ(r.writer.written.size(), 1u);
  EXPECT_EQ(r.writer.written[0].reading, 0x200);
  EXPECT_EQ(r.state.SampleCount, 2);
  EXPECT_EQ(r.state.LedColour, r.store.settings.LED_Lag_Color);
  EXPECT_EQ(r.port.RThreshold(), 5);

  Rig one("40", 1);
  one.Receive("P0100\r");
  EXPECT_NE(one.state.LedColour, one.store.settings.LED_Lag_Color);
}

// The hold runs from the moment the lamp was lit, not from the latest frame. At 1100 exactly 100
// ms have passed and it stays lit; at 1101 it goes out, although frames kept coming in between.
TEST(CommOnComm, LagLampHoldsForMoreThanATenthOfASecond) {
  Rig r("40", 1);
  r.Receive("P0100\rP0200\r");  // lit at 1000 ms
  const struct {
    std::int64_t at;
    bool lit;
  } events[] = {{1050, true}, {1090, true}, {1100, true}, {1101, false}};
  for (const auto& e : events) {
    r.clock.Advance_To(e.at);
    r.Com_Input("P0300\r");
    EXPECT_EQ(r.state.LedColour == r.store.settings.LED_Lag_Color, e.lit) << e.at;
  }
}

// The limit is exclusive: at 1200 the frame has waited exactly 200 ms and is still pending, and at
// 1201 the clock's timer decodes P12 as 0x12.
TEST(CommOnComm, DeadlineCutsAFrameAndThenEveryCharacter) {
  // Nothing more comes: the frame waits for its rest, any character raising the event, and is
  // decoded from what arrived once the 0.2 s are over.
  Rig r;
  r.Receive("P12");
  EXPECT_TRUE(r.road.Reception().Frame_Pending());
  EXPECT_EQ(r.port.RThreshold(), 1);
  r.clock.Advance_To(1200);
  EXPECT_EQ(r.state.Reading, 0);
  EXPECT_TRUE(r.writer.written.empty());
  r.clock.Advance_To(1201);
  EXPECT_EQ(r.state.Reading, 0x12);
  EXPECT_EQ(r.writer.written.size(), 1u) << "the cut frame is a sample";
  EXPECT_FALSE(r.road.Reception().Frame_Pending());
  EXPECT_EQ(r.port.RThreshold(), 5);

  // The rest arrives as the deadline passes: each later character is a frame of its own.
  Rig late;
  // Queued ahead of the start of the frame, but TimedPort sorts by arrival time and holds these
  // bytes back until the clock reaches 1201.
  late.port.Arrive(1201, "23\rP0004\r");
  late.Receive("P1");
  late.clock.Advance_To(1201);
  // "P12", "3", "", "P", "0", "0", "0", "4", "": only the first carries a reading.
  EXPECT_EQ(late.state.Reading, 0x12);
  EXPECT_EQ(late.state.SampleCount, 9);
  // The last frame is empty and leaves the code alone, so the 4 before it remains.
  EXPECT_EQ(late.state.FrameCode, '4');
  EXPECT_TRUE(late.state.NewSample);
}

// A run lasts until no frame is left half received. The first reading is in the state at once, but
// the record waits until P00 and 02 have joined into P0002.
TEST(CommOnComm, RestOfAFrameBeforeTheDeadlineCompletesItInTheSameRun) {
  Rig r("40", 1);
  r.Receive("P0001\rP00");
  EXPECT_EQ(r.state.Reading, 1);
  EXPECT_TRUE(r.writer.written.empty()) << "the run has not ended";
  r.clock.Advance_To(1015);
  r.Receive("02\r");
  EXPECT_EQ(r.state.Reading, 2);
  ASSERT_EQ(r.writer.written.size(), 1u) << "one run, one sample";
  EXPECT_EQ(r.state.LedColour, r.store.settings.LED_Lag_Color) << "two frames in one run";
  // The timer must be off once the frame is complete, or it would fire later with nothing left to
  // cut.
  EXPECT_FALSE(r.clock.Enabled(core::TimerId::tmrFrameDeadline));
}

// A receive threshold of 0 means that something else is reading the port. When the deadline passes
// in that state, the partial frame is thrown away and no sample is written. Left in place, P12
// would be put in front of the next bytes.
TEST(CommOnComm, AFrameLeftWaitingWhenTheSearchTakesThePortIsDropped) {
  Rig r;
  r.Receive("P12");
  r.port.Set_RThreshold(0);  // a probe reads the port itself
  r.clock.Advance_To(1500);
  EXPECT_FALSE(r.road.Reception().Frame_Pending());
  EXPECT_TRUE(r.writer.written.empty());
  r.port.Set_RThreshold(5);
  r.Receive("P0003\r");
  EXPECT_EQ(r.state.Reading, 3) << "a new frame, not the rest of the old one";
}

// Without audio the time comes from the sample count. The two captions fit fifty samples a second,
// counted before the new frame is added: 2999 / 50 gives 59 and 3000 / 50 gives 60.
TEST(ComInput, RecordingClockWithoutAudioShowsSampleSeconds) {
  Rig r;
  r.state.SampleCount = 2999;
  r.Com_Input("P0001\r");
  EXPECT_EQ(Ctl(r, "lblPlayTime").caption, "00:59");
  r.Com_Input("P0001\r");
  EXPECT_EQ(Ctl(r, "lblPlayTime").caption, "01:00");
}

TEST(ComInput, RecordingClockWithAudioReanchorsOnEachNewSecond) {
  Rig r;
  r.store.settings.AudioEnable = true;
  long position = 88200;  // two seconds of 44100 bytes
  r.audio.Set_Position([&] { return position; });
  r.state.SampleCount = 37;
  r.Com_Input("P0001\r");
  EXPECT_EQ(r.state.AudioSecond, 1);
  EXPECT_EQ(r.road.Reception().Work().AudioSecondsSeen, 2);
  EXPECT_EQ(r.state.SampleCount, 1);
  EXPECT_EQ(Ctl(r, "lblPlayTime").caption, "00:01");

  // A failed query keeps the last position.
  r.audio.Set_Position({});
  r.audio.Set_Answer("status WavFile position", {263, ""});
  position = 200000;
  r.Com_Input("P0001\r");
  EXPECT_EQ(r.state.AudioPosition, 88200);
  EXPECT_EQ(r.state.SampleCount, 2);
}

}  // namespace
}  // namespace input_test
