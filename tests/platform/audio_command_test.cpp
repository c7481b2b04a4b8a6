/*
 * Feeds command strings to the audio command parser and checks the fields it fills in or the code
 * it returns. Well-formed commands go through a helper that expects success and hands back the
 * parsed result; malformed ones are listed in a table with the code each must give. Nothing is
 * opened or played, since the parser works on text alone.
 */
#include <gtest/gtest.h>

#include "platform/audio_command.h"

namespace {

using platform::AudioCommand;
using platform::AudioVerb;
using platform::Parse_Audio_Command;

AudioCommand Parsed(const char* text) {
  AudioCommand c;
  // Checked with EXPECT because ASSERT returns without a value and does not compile in a function
  // that returns one. After a failed parse the test goes on with whatever was filled in.
  EXPECT_EQ(Parse_Audio_Command(text, &c), platform::kAudioOk) << text;
  return c;
}

TEST(AudioCommand, TheRecordersFormatCommandCarriesEverySetting) {
  // Settings are name and value pairs in one command, and "time format" is a name of two words.
  // The figures agree with each other: 22050 samples of 2 bytes make 44100 bytes a second.
  const AudioCommand c = Parsed(
      "set WavFile bitspersample 16 channels 1 alignment 2 samplespersec 22050 bytespersec 44100 "
      "time format bytes format tag pcm wait");
  EXPECT_EQ(c.verb, AudioVerb::kSet);
  EXPECT_EQ(c.alias, "WavFile");
  EXPECT_EQ(c.settings.bitsPerSample, 16);
  EXPECT_EQ(c.settings.channels, 1);
  EXPECT_EQ(c.settings.alignment, 2);
  EXPECT_EQ(c.settings.samplesPerSec, 22050);
  EXPECT_EQ(c.settings.bytesPerSec, 44100);
  EXPECT_EQ(c.settings.timeFormat, platform::TimeFormat::kBytes);
}

TEST(AudioCommand, OpenTakesQuotedPathsWithSpacesAndNewBuffers) {
  AudioCommand c =
      Parsed("open \"/home/a user/5-Oct-10 14.07.09.wav\" type waveaudio alias WavFile");
  EXPECT_EQ(c.path, "/home/a user/5-Oct-10 14.07.09.wav");
  EXPECT_EQ(c.deviceType, "waveaudio");
  // Keywords match in any case and the device type comes back in lower case, while the alias keeps
  // its spelling. "new" stands where a path would, so the path stays empty.
  c = Parsed("OPEN new TYPE WaveAudio ALIAS WavFile");
  EXPECT_TRUE(c.path.empty());
  EXPECT_EQ(c.deviceType, "waveaudio");
  EXPECT_EQ(c.alias, "WavFile");
  c = Parsed("open \"/x/dummy.mp3\" type mpegvideo alias WavFile");
  EXPECT_EQ(c.deviceType, "mpegvideo");
}

TEST(AudioCommand, PositionsRangesAndQueries) {
  AudioCommand c = Parsed("seek WavFile to 123456");
  // A seek to a number sets both the target kind and the position; "start" is a target kind of its
  // own.
  EXPECT_EQ(c.seekTarget, platform::SeekTarget::kPosition);
  EXPECT_EQ(c.position, 123456);
  EXPECT_EQ(Parsed("seek WavFile to start").seekTarget, platform::SeekTarget::kStart);
  c = Parsed("delete WavFile from 0 to 44100");
  EXPECT_EQ(c.from, 0);
  EXPECT_EQ(c.to, 44100);
  EXPECT_EQ(Parsed("status WavFile position").item, "position");
  // A queried item may be two words, and it too is put into lower case.
  EXPECT_EQ(Parsed("status WavFile Time Format").item, "time format");
  EXPECT_EQ(Parsed("save WavFile \"/tmp/a b.wav\"").path, "/tmp/a b.wav");
}

TEST(AudioCommand, MalformedCommandsAreRefused) {
  const struct {
    const char* text;
    int code;
  } kCases[] = {
      {"", platform::kAudioUnknownCommand},
      {"rewind WavFile", platform::kAudioUnknownCommand},
      {"play", platform::kAudioBadParameter},
      {"open \"/tmp/x.wav type waveaudio alias WavFile", platform::kAudioBadParameter},
      {"open new type waveaudio", platform::kAudioBadParameter},
      {"seek WavFile to -5", platform::kAudioBadParameter},
      {"seek WavFile to 12ab", platform::kAudioBadParameter},
      {"delete WavFile from 0 to", platform::kAudioBadParameter},
      {"set WavFile bitspersample", platform::kAudioBadParameter},
      {"set WavFile time format fortnights", platform::kAudioBadParameter},
      {"set WavFile volume 3", platform::kAudioBadParameter},
      {"status WavFile", platform::kAudioBadParameter},
      {"save WavFile", platform::kAudioBadParameter},
      {"stop WavFile now", platform::kAudioBadParameter},
  };
  // An unrecognised verb or an empty string gives the unknown-command code. Once the verb is
  // known, a missing, surplus or unreadable part gives the bad-parameter code: "12ab" is refused
  // whole and not read as 12, and an unclosed quote does not run on to the end of the text.
  for (const auto& k : kCases) {
    AudioCommand c;
    EXPECT_EQ(Parse_Audio_Command(k.text, &c), k.code) << k.text;
  }
}

}  // namespace
