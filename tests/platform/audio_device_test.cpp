// The device on the null back end: the same command handling as with sound hardware, with
// silence for input and a real-time clock for output.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio_fixture.h"
#include "doubles/file_faults.h"
#include "platform/audio_capture.h"
#include "platform/audio_clock.h"

namespace {

using audio_test::Ask;
using audio_test::Ask_Number;
using platform::AudioBackend;
using platform::SoundDevice;

constexpr const char* kFormat =
    "set WavFile bitspersample 16 channels 1 alignment 2 samplespersec 22050 bytespersec 44100 "
    "time format bytes format tag pcm wait";

void Sleep_Ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(AudioNullDevice, RecordsSilenceInRealTimeAndSavesWithoutTheDeletedStart) {
  audio_test::TempFolder dir;
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device, kFormat);
  Ask(device, "record WavFile");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "recording");
  EXPECT_EQ(Ask(device, "status WavFile null device"), "true");
  const std::int64_t bytes =
      audio_test::Watch_Growing([&] { return Ask_Number(device, "status WavFile position"); }, 700);
  EXPECT_GE(bytes, 44100 * 7 / 10 / 2);
  // Mid-recording the spool on disk is already a whole file (what a crash would leave).
  EXPECT_GE(audio_test::Wav_Header_Data_Bytes(device.Spool_Path("WavFile")), 44100 * 3 / 10);
  Ask(device, "stop WavFile");
  const std::int64_t length = Ask_Number(device, "status WavFile length");
  EXPECT_GE(length, bytes);
  Ask(device, "seek WavFile to start");
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), 0);
  Ask(device, "delete WavFile from 0 to 8820");  // a fifth of a second
  EXPECT_EQ(Ask_Number(device, "status WavFile length"), length - 8820);
  Ask(device, "save WavFile \"" + (dir.Path() / "take one.wav").string() + "\"");
  const auto saved = audio_test::Read_Info(dir.Path() / "take one.wav");
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.rate, 22050);
  EXPECT_EQ(saved.channels, 1);
  EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(saved.frames * 2, length - 8820);
}

TEST(AudioNullDevice, PlaysAWaveInBytesAndStopsAtItsEnd) {
  audio_test::TempFolder dir;
  audio_test::Write_Tone(dir.Path() / "a.wav", 0.3, 11025, audio_test::ToneFile::kWav);
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open \"" + (dir.Path() / "a.wav").string() + "\" type waveaudio alias WavFile");
  Ask(device, "set WavFile time format bytes");
  EXPECT_EQ(Ask(device, "status WavFile samplespersec"), "11025");
  EXPECT_EQ(Ask(device, "status WavFile bitspersample"), "16");
  EXPECT_EQ(Ask(device, "status WavFile channels"), "1");
  const std::int64_t length = Ask_Number(device, "status WavFile length");
  EXPECT_EQ(length, 2 * 3307);
  Ask(device, "seek WavFile to 2000");
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), 2000);
  Ask(device, "play WavFile");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "playing");
  // (6614 - 2000) bytes are 0.21 s at 22050 bytes a second.
  EXPECT_GE(audio_test::Wait_Stopped(device, 2000), 150);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), length);
}

TEST(AudioNullDevice, PlaysAnMp3InMillisecondsAndStopResumesWhereItWas) {
  audio_test::TempFolder dir;
  audio_test::Write_Tone(dir.Path() / "a.mp3", 1.0, 8000, audio_test::ToneFile::kMp3Constant);
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open \"" + (dir.Path() / "a.mp3").string() + "\" type mpegvideo alias WavFile");
  EXPECT_EQ(Ask(device, "status WavFile time format"), "milliseconds");
  Ask(device, "play WavFile");
  Sleep_Ms(200);
  Ask(device, "stop WavFile");
  const std::int64_t at = Ask_Number(device, "status WavFile position");
  EXPECT_GE(at, 100);
  EXPECT_LT(at, 1000);
  EXPECT_EQ(Ask(device, "status WavFile mode"), "stopped");
  Sleep_Ms(100);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), at) << "stopped means stopped";
  Ask(device, "play WavFile");
  EXPECT_GE(Ask_Number(device, "status WavFile position"), at);
  audio_test::Wait_Stopped(device, 3000);
  EXPECT_GE(Ask_Number(device, "status WavFile position"), 950);
}

TEST(AudioNullDevice, AnMp3sLengthLeavesOutTheEncodersLeadIn) {
  // The lead-in is 1105 frames: 138 ms at 8000 Hz, 50 ms at 22050 Hz.
  const struct {
    audio_test::ToneFile kind;
    int rate;
  } kCases[] = {{audio_test::ToneFile::kMp3Constant, 8000},
                {audio_test::ToneFile::kMp3Constant, 22050},
                {audio_test::ToneFile::kMp3Variable, 8000},
                {audio_test::ToneFile::kMp3Variable, 22050}};
  for (const auto& k : kCases) {
    audio_test::TempFolder dir;
    audio_test::Write_Tone(dir.Path() / "a.mp3", 1.0, k.rate, k.kind);
    SoundDevice device(dir.Path(), AudioBackend::kNull);
    Ask(device, "open \"" + (dir.Path() / "a.mp3").string() + "\" type mpegvideo alias WavFile");
    const std::int64_t length = Ask_Number(device, "status WavFile length");
    EXPECT_GE(length, 980) << k.rate
                           << (k.kind == audio_test::ToneFile::kMp3Constant ? " cbr" : " vbr");
    EXPECT_LT(length, 1045) << k.rate
                            << (k.kind == audio_test::ToneFile::kMp3Constant ? " cbr" : " vbr");
  }
}

// The recorder waits for captured seconds; they must come even when no audio can be kept.
TEST(AudioNullDevice, WithoutAWritableFolderTheCaptureStillKeepsTime) {
  audio_test::TempFolder dir;
  SoundDevice device(dir.Path() / "missing", AudioBackend::kNull);
  EXPECT_EQ(device.Send("open new type waveaudio alias WavFile", nullptr),
            platform::kAudioWriteFailed);
  EXPECT_EQ(device.Send(kFormat, nullptr), platform::kAudioWriteFailed);
  EXPECT_EQ(device.Send("record WavFile", nullptr), platform::kAudioWriteFailed);
  Sleep_Ms(100);
  EXPECT_GE(Ask_Number(device, "status WavFile position"), 44100 / 20);
  Ask(device, "stop WavFile");
  EXPECT_EQ(device.Send("save WavFile \"" + (dir.Path() / "a.wav").string() + "\"", nullptr),
            platform::kAudioWriteFailed);
}

// A save that fails says why when asked, in the system's words, so that the message can; the
// next save that works clears it.
TEST(AudioNullDevice, AFailedSaveTellsWhy) {
  audio_test::TempFolder dir;
  doubles::SmallDisk disk(dir.Path() / "disk", "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  std::ofstream(dir.Path() / "disk" / "filler") << std::string(60000, 'f');
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device, kFormat);
  Ask(device, "record WavFile");
  audio_test::Watch_Growing([&] { return Ask_Number(device, "status WavFile position"); }, 400);
  Ask(device, "stop WavFile");
  const struct {
    std::filesystem::path to;
    int code;
    const char* why;
  } kCases[] = {
      {dir.Path() / "disk" / "a.wav", platform::kAudioWriteFailed, "No space left on device"},
      {dir.Path() / "no folder" / "a.wav", platform::kAudioWriteFailed,
       "No such file or directory"},
      {dir.Path() / "a.wav", platform::kAudioOk, ""},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(device.Send("save WavFile \"" + k.to.string() + "\"", nullptr), k.code) << k.to;
    EXPECT_EQ(Ask(device, "status WavFile save error"), k.why) << k.to;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "disk" / "a.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "disk" / "a.wav.part"));
}

// A spool that stops taking sound (the folder's disk is full) says why when asked, while the
// capture still runs, so that the recording can be stopped with its records lined up to the
// sound that was kept; so does one that could not be made at all.
TEST(AudioNullDevice, ASpoolThatStopsTakingSoundSaysWhyWhenAsked) {
  audio_test::TempFolder dir;
  doubles::SmallDisk disk(dir.Path() / "disk", "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  SoundDevice device(dir.Path() / "disk", AudioBackend::kNull);
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device, kFormat);
  Ask(device, "record WavFile");
  EXPECT_EQ(Ask(device, "status WavFile write error"), "");
  std::string why;
  for (int wait = 0; wait < 500 && why.empty(); ++wait) {
    Sleep_Ms(10);
    why = Ask(device, "status WavFile write error");
  }
  EXPECT_EQ(why, "No space left on device");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "recording") << "the capture still keeps time";
  const std::int64_t position = Ask_Number(device, "status WavFile position");
  Ask(device, "stop WavFile");
  const std::int64_t length = Ask_Number(device, "status WavFile length");
  EXPECT_LT(length, position) << "what was kept ends where the disk filled";
  EXPECT_LE(length, 64 * 1024);
  EXPECT_EQ(Ask(device, "status WavFile write error"), why) << "told until the next capture";

  SoundDevice none(dir.Path() / "missing", AudioBackend::kNull);
  EXPECT_EQ(none.Send("open new type waveaudio alias WavFile", nullptr),
            platform::kAudioWriteFailed);
  EXPECT_EQ(Ask(none, "status WavFile write error"), "No such file or directory");
}

TEST(AudioNullDevice, OpeningAnOpenAliasReplacesIt) {
  audio_test::TempFolder dir;
  audio_test::Write_Tone(dir.Path() / "clock.mp3", 1.0, 8000, audio_test::ToneFile::kMp3Constant);
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device, kFormat);
  Ask(device, "record WavFile");
  Sleep_Ms(100);
  // A record start without audio opens the clock file over the open capture.
  Ask(device, "open \"" + (dir.Path() / "clock.mp3").string() + "\" type mpegvideo alias WavFile");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "stopped");
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), 0);
  EXPECT_EQ(device.Send("record WavFile", nullptr), platform::kAudioUnsupported);
  // The replaced capture was closed properly: its spool is a whole file.
  EXPECT_GE(audio_test::Wav_Header_Data_Bytes(device.Spool_Path("WavFile")), 44100 / 20);
}

TEST(AudioNullDevice, FailuresReturnCodesAndLeaveTheDeviceUsable) {
  audio_test::TempFolder dir;
  std::ofstream(dir.Path() / "text.mp3") << "not audio at all";
  audio_test::Write_Tone(dir.Path() / "a.mp3", 0.5, 8000, audio_test::ToneFile::kMp3Constant);
  const std::string mp3 = "open \"" + (dir.Path() / "a.mp3").string() + "\" type mpegvideo alias M";
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  const struct {
    std::string command;
    int code;
  } kCases[] = {
      {"status WavFile position", platform::kAudioNotOpen},
      {"play WavFile", platform::kAudioNotOpen},
      {"record WavFile", platform::kAudioNotOpen},
      {"stop WavFile", platform::kAudioNotOpen},
      {"seek WavFile to start", platform::kAudioNotOpen},
      {"delete WavFile from 0 to 44100", platform::kAudioNotOpen},
      {"save WavFile \"" + (dir.Path() / "x.wav").string() + "\"", platform::kAudioNotOpen},
      {"close WavFile", platform::kAudioNotOpen},
      {"open \"" + (dir.Path() / "none.wav").string() + "\" type waveaudio alias WavFile",
       platform::kAudioFileError},
      {"open \"" + (dir.Path() / "text.mp3").string() + "\" type mpegvideo alias WavFile",
       platform::kAudioFileError},
      {"open \"" + dir.Path().string() + "\" type mpegvideo alias WavFile",
       platform::kAudioFileError},
      {"open new type cdaudio alias WavFile", platform::kAudioUnsupported},
      {"open new type waveaudio alias ../x", platform::kAudioBadParameter},
      {"fly WavFile", platform::kAudioUnknownCommand},
      {mp3, platform::kAudioOk},
      {"set M time format bytes", platform::kAudioUnsupported},
      {"delete M from 0 to 10", platform::kAudioUnsupported},
      {"save M \"" + (dir.Path() / "y.wav").string() + "\"", platform::kAudioUnsupported},
      {"status M volume", platform::kAudioBadParameter},
      {"open new type waveaudio alias N", platform::kAudioOk},
      {"set N bitspersample 12", platform::kAudioBadParameter},
      {"set N samplespersec 22050 bytespersec 22050", platform::kAudioBadParameter},
      {"record N", platform::kAudioOk},
      {"delete N from 0 to 10", platform::kAudioBusy},
      {"play N", platform::kAudioBusy},
      {"set N channels 2", platform::kAudioBusy},
      {"stop N", platform::kAudioOk},
      {"save N \"" + (dir.Path() / "no folder" / "y.wav").string() + "\"",
       platform::kAudioWriteFailed},
  };
  for (const auto& k : kCases) {
    std::string reply = "old";
    EXPECT_EQ(device.Send(k.command, &reply), k.code) << k.command;
    EXPECT_TRUE(reply.empty()) << k.command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.wav"));
  EXPECT_EQ(Ask(device, "status M mode"), "stopped");
  Ask(device, "play M");
  EXPECT_EQ(Ask(device, "status M mode"), "playing");
}

// Positions come from command strings. One whose frame count does not fit 64 bits is refused
// as a bad parameter and changes nothing; any other is taken, a seek past the end stopping
// there. 0.3 s at 11025 a second: 3307 frames, 6614 bytes, 299 ms.
TEST(AudioNullDevice, APositionPastWhat64BitsHoldIsRefusedAndChangesNothing) {
  audio_test::TempFolder dir;
  audio_test::Write_Tone(dir.Path() / "a.wav", 0.3, 11025, audio_test::ToneFile::kWav);
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open \"" + (dir.Path() / "a.wav").string() + "\" type waveaudio alias A");
  Ask(device, "open new type waveaudio alias N");
  const struct {
    const char* format;  // the time format both aliases are set to
    const char* command;
    int code;
    std::int64_t position;  // A's position afterwards, in that format
  } kCases[] = {
      {"milliseconds", "seek A to 200", platform::kAudioOk, 200},
      // 11.025 frames a millisecond: past 64 bits from about 8.4e17 ms on.
      {"milliseconds", "seek A to 9223372036854775807", platform::kAudioBadParameter, 200},
      {"milliseconds", "seek A to 836600000000000000", platform::kAudioBadParameter, 200},
      {"milliseconds", "seek A to 836000000000000000", platform::kAudioOk, 299},
      {"milliseconds", "seek A to 200", platform::kAudioOk, 200},
      {"milliseconds", "play A from 9223372036854775807", platform::kAudioBadParameter, 200},
      {"milliseconds", "play A to 9223372036854775807", platform::kAudioBadParameter, 200},
      {"milliseconds", "play A from 0 to 9223372036854775807", platform::kAudioBadParameter, 200},
      {"milliseconds", "delete N from 0 to 9223372036854775807", platform::kAudioBadParameter, 200},
      {"milliseconds", "seek A to 9223372036854775808", platform::kAudioBadParameter, 200},
      {"bytes", "seek A to 9223372036854775807", platform::kAudioOk, 6614},
      {"samples", "seek A to 9223372036854775807", platform::kAudioOk, 3307},
      {"samples", "seek A to 0", platform::kAudioOk, 0},
      {"samples", "play A from 9223372036854775807 to 9223372036854775807", platform::kAudioOk,
       3307},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(std::string(k.format) + ": " + k.command);
    Ask(device, std::string("set A time format ") + k.format);
    Ask(device, std::string("set N time format ") + k.format);
    EXPECT_EQ(device.Send(k.command, nullptr), k.code);
    EXPECT_EQ(Ask(device, "status A mode"), "stopped");
    EXPECT_EQ(Ask_Number(device, "status A position"), k.position);
  }
  // The largest settings the parser takes: alignment and byte rate past 32 bits contradict.
  for (const char* set : {"set N bitspersample 10000000 channels 10000000 alignment 5",
                          "set N channels 10000000 samplespersec 10000000 bytespersec 5"}) {
    EXPECT_EQ(device.Send(set, nullptr), platform::kAudioBadParameter) << set;
  }
  EXPECT_EQ(Ask(device, "status N bytespersec"), "44100");
}

}  // namespace

namespace {

// The clock file must outlast any recording played without audio.
TEST(AudioClockFile, TheBuiltClockFilePlaysForSixHours) {
  const char* bin = std::getenv("HV3_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const auto path = std::filesystem::path(bin) / "dummy.mp3";
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  audio_test::TempFolder dir;
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open \"" + path.string() + "\" type mpegvideo alias WavFile");
  constexpr std::int64_t kSixHoursMs = 6 * 3600 * 1000;
  EXPECT_GE(Ask_Number(device, "status WavFile length"), kSixHoursMs);
  Ask(device, "seek WavFile to " + std::to_string(kSixHoursMs));
  Ask(device, "play WavFile");
  Sleep_Ms(50);
  EXPECT_EQ(Ask(device, "status WavFile mode"), "playing");
  EXPECT_GT(Ask_Number(device, "status WavFile position"), kSixHoursMs);
}

}  // namespace

namespace {

// A buffer handed to the output at T is heard only at T + latency; before then the position is
// what came out of the speaker, not what was handed over (the playback loop draws each sample
// when the position reaches it).
TEST(AudioClock, APositionIsWhatIsHeardNotWhatWasHandedOver) {
  constexpr int kRate = 22050;
  constexpr std::int64_t kMs = 1'000'000;
  constexpr std::int64_t kAt = 1000 * kMs;
  const platform::AudioAnchor handed{22050, kAt, 100 * kMs, 22050 + 4410, false};
  platform::AudioAnchor freeRunning = handed;
  freeRunning.freeRunning = true;
  const struct {
    const char* what;
    platform::AudioAnchor anchor;
    std::int64_t nowNs;
    std::int64_t frames;
  } kCases[] = {
      {"as it is handed over", handed, kAt, 22050 - 2205},
      {"read just before it was written", handed, kAt - 5 * kMs, 22050 - 2205},
      {"half the latency on (rounded down)", handed, kAt + 50 * kMs, 22050 - 1103},
      {"once the latency has passed", handed, kAt + 100 * kMs, 22050},
      {"after that (rounded down)", handed, kAt + 150 * kMs, 22050 + 1102},
      {"never past what was handed over", handed, kAt + 1000 * kMs, 22050 + 4410},
      {"no stream, no latency", freeRunning, kAt + 50 * kMs, 22050 + 1102},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::Frames_At(c.anchor, c.nowNs, kRate), c.frames) << c.what;
  }
}

// A capture's buffer reaches the callback some time after its first frame entered the
// microphone; the position counts what has entered the microphone, so that a record stamped
// with it lines up with its sound in the saved audio.
TEST(AudioClock, ACapturePositionCountsWhatEnteredTheMicrophone) {
  constexpr int kRate = 22050;
  constexpr std::int64_t kMs = 1'000'000;
  constexpr std::int64_t kAt = 1000 * kMs;
  // 441 frames (20 ms) ending at frame 22050, the first of them taken 50 ms ago: what enters
  // now is 30 ms (661 frames) past the end of the buffer.
  const auto late = platform::Capture_Anchor(22050, 441, kAt, 50 * kMs, kRate);
  // A host that reports less than the buffer's own length: its first frame is at least that old.
  const auto tooSoon = platform::Capture_Anchor(22050, 441, kAt, 5 * kMs, kRate);
  const struct {
    const char* what;
    platform::AudioAnchor anchor;
    std::int64_t nowNs;
    std::int64_t frames;
  } kCases[] = {
      {"as the buffer is handed over", late, kAt, 22050 + 661},
      {"read just before it was written", late, kAt - 5 * kMs, 22050 + 661},
      {"on in real time", late, kAt + 10 * kMs, 22050 + 882},
      {"up to where the next buffer is due", late, kAt + 20 * kMs, 22050 + 661 + 441},
      {"and no further: a stalled stream holds", late, kAt + 500 * kMs, 22050 + 661 + 441},
      {"never behind what was handed over", tooSoon, kAt, 22050},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::Frames_At(c.anchor, c.nowNs, kRate), c.frames) << c.what;
  }
}

// Callback times in seconds: a latency from them when they make sense, else the stream's.
TEST(AudioClock, AReportedLatencyFallsBackToTheStreamsOwn) {
  constexpr std::int64_t kOpened = 8'000'000;
  const struct {
    const char* what;
    double later, earlier;
    std::int64_t latencyNs;
  } kCases[] = {
      {"reported", 100.030, 100.0, 30'000'000},
      {"not filled in", 0, 0, kOpened},
      {"the wrong way round", 100.0, 100.030, kOpened},
      {"from another clock", 1.8e9, 100.0, kOpened},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(platform::Reported_Latency_Ns(c.later, c.earlier, kOpened), c.latencyNs, 1000)
        << c.what;
  }
}

}  // namespace

namespace {

// PLAY right after a recording plays the buffer just made, with the deleted first second gone:
// positions in bytes from the seek, "playing", then "stopped" at the end of what is left.
TEST(AudioNullDevice, TheRecordingJustMadePlaysWithoutItsDeletedStart) {
  audio_test::TempFolder dir;
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device, kFormat);
  Ask(device, "play WavFile");  // nothing recorded yet: nothing to play
  EXPECT_EQ(Ask(device, "status WavFile mode"), "stopped");
  Ask(device, "record WavFile");
  Sleep_Ms(400);
  Ask(device, "stop WavFile");
  Ask(device, "seek WavFile to start");
  Ask(device, "delete WavFile from 0 to 4410");
  const std::int64_t length = Ask_Number(device, "status WavFile length");
  ASSERT_GT(length, 8820);
  Ask(device, "save WavFile \"" + (dir.Path() / "take.wav").string() + "\"");

  Ask(device, "seek WavFile to " + std::to_string(length - 8820));  // the last 0.2 s
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), length - 8820);
  Ask(device, "play WavFile");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "playing");
  EXPECT_GE(audio_test::Wait_Stopped(device, 2000), 100);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), length);

  // A second cut leaves two stretches; they still play as one.
  Ask(device, "delete WavFile from 4410 to 8820");
  Ask(device, "seek WavFile to start");
  Ask(device, "play WavFile");
  Sleep_Ms(50);
  Ask(device, "stop WavFile");
  const std::int64_t at = Ask_Number(device, "status WavFile position");
  EXPECT_GT(at, 0);
  EXPECT_LT(at, length - 4410);
  Ask(device, "play WavFile");
  EXPECT_GE(audio_test::Wait_Stopped(device, 2000), 100);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), length - 4410);
}

// A session killed while playing a recording with cuts leaves its copy for playing; the next
// one removes it, and keeps the spool itself (a recording is recovered from it).
TEST(AudioNullDevice, LeftoverCopiesForPlayingAreRemovedAndSpoolsKept) {
  audio_test::TempFolder dir;
  const std::filesystem::path spool =
      SoundDevice(dir.Path(), AudioBackend::kNull).Spool_Path("WavFile");
  const std::filesystem::path copy = platform::AudioCapture::Play_Copy_Path(spool);
  const std::filesystem::path part = platform::AudioSpool::Partial_Path(copy);
  const std::filesystem::path other = dir.Path() / "take-play.wav";  // not ours
  for (const auto& p : {spool, copy, part, other}) std::ofstream(p) << "RIFF";
  SoundDevice device(dir.Path(), AudioBackend::kNull);
  device.Remove_Leftovers();
  EXPECT_TRUE(std::filesystem::exists(spool));
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
