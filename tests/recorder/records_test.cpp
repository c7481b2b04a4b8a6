#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "doubles/scratch_folder.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

// One writer on a fresh buffer file, recording without audio.
struct WriterRig {
  WriterRig() {
    store.settings = settings::Default_Settings();
    store.settings.AudioEnable = false;
    path = scratch.path / "records_test.hvd";
    EXPECT_TRUE(file.Create(path.string()));
    state.Recording = true;
    state.RecordNumber = 1;
  }
  ~WriterRig() { file.Close(); }
  // A successful Write_Record moves RecordNumber on, so the record just written is one below it.
  // After a failed write there may be no record to dereference, so the failure cases call the
  // writer directly.
  core::SessionRecord Write(std::int16_t needle = 0, std::uint8_t code = 'P') {
    writer.Write_Record(needle, code);
    return *file.Read(state.RecordNumber - 1);
  }

  doubles::ScratchFolder scratch{"hv3-records-"};
  engine::MeterState state;
  settings::SettingsStore store;
  std::filesystem::path path;
  recorder::Recording_File file;
  // Built from state, store and file, so it has to be declared after them.
  recorder::Record_Writer writer{state, store, file};
};

TEST(WriteRecord, FieldsAndFlags) {
  WriterRig r;
  settings::Settings& s = r.store.settings;
  s.Gain = 37;
  s.DialType_Index = 2;
  r.state.Reading = 40000;  // above 32767: stored as its low 16 bits
  r.state.CurrentRecord.Base = 21 * 512 + 12;
  r.state.NeedleFrozen = true;
  r.state.BdCounting = true;
  r.state.LedColour = s.LED_BM_Color;
  r.state.SampleCount = 3;
  const core::SessionRecord rec = r.Write(-2503, 'O');
  // Without audio the time is SampleCount x 20 ms, here 3 x 20.
  EXPECT_EQ(rec.TimeMs, 60);
  EXPECT_EQ(rec.Raw, 40000);
  EXPECT_EQ(rec.Needle, -2503);
  EXPECT_EQ(rec.Base, 21 * 512 + 12);
  EXPECT_EQ(rec.Gain, 37);
  // The shift binds tighter than the bars: 2 | 4 | 8 is 14 and 2 << 5 is 64, together 78.
  EXPECT_EQ(rec.Flags, 2 | 4 | 8 | 2 << 5);
  EXPECT_EQ(rec.FrameCode, 'O');
  EXPECT_EQ(r.state.RecordNumber, 2);
}

TEST(WriteRecord, LampCodeIsTheFirstEqualColour) {
  settings::Settings s = settings::Default_Settings();
  s.Dial_Color = 1;
  s.LED_Set_Color = 2;
  s.LED_BM_Color = 3;
  s.LED_Lag_Color = 4;
  const struct {
    core::OleColour lamp;
    std::uint8_t code;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {99, 0}};
  for (const auto& k : cases) EXPECT_EQ(recorder::Lamp_Code(k.lamp, s), k.code) << k.lamp;

  // With equal colours the order of comparison decides: the dial colour comes first, then Set, BM
  // and Lag. Three equal LED colours therefore give 1, and 0 once the dial has that colour too.
  s.LED_BM_Color = s.LED_Lag_Color = s.LED_Set_Color;
  EXPECT_EQ(recorder::Lamp_Code(s.LED_Lag_Color, s), 1);
  s.Dial_Color = s.LED_Set_Color;
  EXPECT_EQ(recorder::Lamp_Code(s.LED_Lag_Color, s), 0);
}

TEST(WriteRecord, TagsOnlyThePendingSample) {
  // 300 is 1 x 256 + 44, so the low byte is 44 and the high byte 1. 65536 + 300 gives the same two
  // bytes, as the higher bits have no place in the record.
  const struct {
    std::int32_t tag;
    std::uint8_t low, high;
  } cases[] = {{300, 44, 1}, {1, 1, 0}, {65535, 255, 255}, {65536 + 300, 44, 1}};
  for (const auto& k : cases) {
    WriterRig r;
    r.state.TagNumber = k.tag;
    r.state.TagPending = true;
    const core::SessionRecord tagged = r.Write();
    EXPECT_EQ(tagged.TagLow, k.low) << k.tag;
    EXPECT_EQ(tagged.TagHigh, k.high) << k.tag;
    EXPECT_EQ(tagged.TagMark, 84) << k.tag;
    EXPECT_FALSE(r.state.TagPending);
    const core::SessionRecord next = r.Write();
    EXPECT_EQ(next.TagLow + next.TagHigh + next.TagMark, 0) << k.tag;
  }
}

TEST(WriteRecord, TimeWithAudioIsAnchoredToTheAudioSecond) {
  // Sample 2 of second 3 is at 3 x 1000 + 20 = 3020 ms. The first sample is corrected by the
  // previous second's count: below 50 takes 10 ms off, above 50 adds 10. The size of the gap does
  // not matter: 49 and 0 both give -10.
  const struct {
    std::int32_t audioSecond, sampleCount;
    std::int16_t lastSecondSamples;
    std::int32_t timeMs;
  } cases[] = {
      {3, 1, 49, 2990}, {3, 1, 50, 3000}, {3, 1, 51, 3010},  // first sample of a second
      {3, 2, 49, 3020},                                      // later samples: no correction
      {0, 1, 0, 0},                                          // -10 is stored as 0
  };
  for (const auto& k : cases) {
    WriterRig r;
    r.store.settings.AudioEnable = true;
    r.state.AudioSecond = k.audioSecond;
    r.state.SampleCount = k.sampleCount;
    r.state.Work.LastSecondSamples = k.lastSecondSamples;
    EXPECT_EQ(r.Write().TimeMs, k.timeMs)
        << k.audioSecond << " " << k.sampleCount << " " << k.lastSecondSamples;
    // The count is kept at each write, so the first sample of the next second finds the total of
    // the second before it.
    EXPECT_EQ(r.state.Work.LastSecondSamples, k.sampleCount);
  }
}

// One recording's records in order, with audio: the audio position reported as each is
// written, the second the stamps are anchored to and the frames counted in it.
TEST(WriteRecord, AStampStaysWithinAFrameOfTheAudioAndNeverGoesBack) {
  const struct {
    long position;  // bytes, 44100 a second; the stamps' timeline starts a second in
    std::int32_t audioSecond, sampleCount, timeMs;
  } writes[] = {
      {154350, 2, 20, 2380},  // audio at 2500 ms: the stamp as counted
      {154350, 2, 35, 2520},  // 2680 would be ahead of the audio by more than a frame
      {154350, 2, 36, 2520},  // the audio has not moved: nor does the stamp
      {176355, 2, 52, 3018},  // a fast second: 3020 against audio at 2998
      {176400, 3, 1, 3018},   // 3010 (+10 after 52) would go back
      {176400, 3, 2, 3020},
  };
  WriterRig r;
  r.store.settings.AudioEnable = true;
  for (const auto& w : writes) {
    r.state.AudioPosition = w.position;
    r.state.AudioSecond = w.audioSecond;
    r.state.SampleCount = w.sampleCount;
    EXPECT_EQ(r.Write().TimeMs, w.timeMs) << w.position << " " << w.sampleCount;
  }

  // A new recording starts from its own first stamp.
  r.state.RecordNumber = 1;
  r.state.AudioPosition = 88200;
  r.state.AudioSecond = 1;
  r.state.SampleCount = 2;
  EXPECT_EQ(r.Write().TimeMs, 1020);
}

TEST(WriteRecord, AValueThatDoesNotFitWritesNothing) {
  WriterRig r;
  // 200,000,000 x 20 is 4,000,000,000, against a signed 32-bit limit of 2,147,483,647.
  r.state.SampleCount = 200'000'000;  // x 20 ms is past 32 bits
  r.writer.Write_Record(0, 'P');
  EXPECT_EQ(r.state.RecordNumber, 1);
  EXPECT_EQ(r.file.Length(), 0);

  WriterRig readOnly;
  // The rig's file was created writable, so it is closed and opened again read-only to make the
  // write itself fail.
  readOnly.file.Close();
  ASSERT_TRUE(readOnly.file.Open(readOnly.path.string(), recorder::Recording_File::Mode::ReadOnly));
  readOnly.writer.Write_Record(0, 'P');
  EXPECT_EQ(readOnly.state.RecordNumber, 1);
}

}  // namespace
