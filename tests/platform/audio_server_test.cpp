// The device against the sound server that scripts/services.sh starts (a null sink fed by a null
// source): PortAudio's default devices, real streams, real timing.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixture.h"

namespace {

using audio_test::Ask;
using audio_test::Ask_Number;
using platform::SoundDevice;

class AudioServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("HV3_SOUND_SERVER")) GTEST_SKIP() << "no sound server (scripts/services.sh)";
  }
  audio_test::TempFolder dir_;
};

TEST_F(AudioServer, ARecordingKeepsPaceAndItsSaveLacksTheFirstSecond) {
  SoundDevice device(dir_.Path());
  Ask(device, "open new type waveaudio alias WavFile");
  Ask(device,
      "set WavFile bitspersample 16 channels 1 alignment 2 samplespersec 22050 bytespersec 44100 "
      "time format bytes format tag pcm wait");
  Ask(device, "record WavFile");
  EXPECT_EQ(Ask(device, "status WavFile null device"), "false") << "not on the sound server";
  const auto start = std::chrono::steady_clock::now();
  // As the recorder does at its start and stop: wait for whole seconds of captured audio.
  const std::int64_t bytes = audio_test::Watch_Growing(
      [&] { return Ask_Number(device, "status WavFile position"); }, 1300);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(bytes, static_cast<std::int64_t>(seconds * 44100 / 2));
  // The position counts sound that has entered the microphone but is still on its way: the
  // stop waits for it, so the take is as long as the last position said.
  const std::int64_t last = Ask_Number(device, "status WavFile position");
  Ask(device, "stop WavFile");
  Ask(device, "seek WavFile to start");
  const std::int64_t length = Ask_Number(device, "status WavFile length");
  ASSERT_GE(length, 44100);
  EXPECT_GE(length, last);
  Ask(device, "delete WavFile from 0 to 44100");
  const auto path = dir_.Path() / "session.wav";
  Ask(device, "save WavFile \"" + path.string() + "\"");
  const auto saved = audio_test::Read_Info(path);
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.rate, 22050);
  EXPECT_EQ(saved.channels, 1);
  EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(saved.frames, length / 2 - 22050);
  // PLAY before any load plays this buffer, to the end of what the cut left.
  Ask(device, "seek WavFile to 0");
  Ask(device, "play WavFile");
  EXPECT_EQ(Ask(device, "status WavFile mode"), "playing");
  EXPECT_EQ(Ask(device, "status WavFile null device"), "false") << "not on the sound server";
  audio_test::Wait_Stopped(device, 3000);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), length - 44100);
}

TEST_F(AudioServer, AnMp3PlaysInMillisecondsAndReportsStoppedAtItsEnd) {
  const auto path = dir_.Path() / "tone.mp3";
  audio_test::Write_Tone(path, 1.0, 22050, audio_test::ToneFile::kMp3Constant);
  SoundDevice device(dir_.Path());
  Ask(device, "open \"" + path.string() + "\" type mpegvideo alias WavFile");
  Ask(device, "seek WavFile to 200");
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), 200);
  Ask(device, "play WavFile");
  EXPECT_EQ(Ask(device, "status WavFile null device"), "false") << "not on the sound server";
  EXPECT_EQ(Ask(device, "status WavFile mode"), "playing");
  const std::int64_t at =
      audio_test::Watch_Growing([&] { return Ask_Number(device, "status WavFile position"); }, 300);
  EXPECT_GE(at, 200 + 300 / 2);
  EXPECT_LT(at, 200 + 300 + 100) << "ahead of what can have been heard";
  const std::int64_t waited = audio_test::Wait_Stopped(device, 3000);
  EXPECT_EQ(Ask(device, "status WavFile mode"), "stopped");
  EXPECT_GE(waited, 300) << "the remaining half second played";
  const std::int64_t end = Ask_Number(device, "status WavFile position");
  EXPECT_GE(end, 950);
  EXPECT_LE(end, 1100);
}

TEST_F(AudioServer, AWaveOpenedForPlaybackReportsItsFormatAndPlaysInBytes) {
  const auto path = dir_.Path() / "tone.wav";
  audio_test::Write_Tone(path, 0.5, 22050, audio_test::ToneFile::kWav);
  SoundDevice device(dir_.Path());
  Ask(device, "open \"" + path.string() + "\" type waveaudio alias WavFile");
  Ask(device, "set WavFile time format bytes");
  EXPECT_EQ(Ask(device, "status WavFile samplespersec"), "22050");
  EXPECT_EQ(Ask(device, "status WavFile bitspersample"), "16");
  EXPECT_EQ(Ask(device, "status WavFile channels"), "1");
  Ask(device, "seek WavFile to 11025");  // a quarter second in
  Ask(device, "play WavFile");
  EXPECT_EQ(Ask(device, "status WavFile null device"), "false") << "not on the sound server";
  audio_test::Watch_Growing([&] { return Ask_Number(device, "status WavFile position"); }, 100);
  audio_test::Wait_Stopped(device, 2000);
  EXPECT_EQ(Ask_Number(device, "status WavFile position"), 22050);
}

}  // namespace
