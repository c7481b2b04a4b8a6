/*
 * Helpers that the sound device tests share: they write and inspect sound files through
 * libsndfile, send text commands to a device, and poll it against the steady clock. Ask carries
 * the device traffic, with Ask_Number parsing its reply and Wait_Stopped repeating it until the
 * mode changes. Failures are recorded as gtest failures inside the helpers, so a caller carries on
 * after one unless it checks for itself.
 */
#include "audio_fixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace audio_test {
namespace {

std::int64_t Now_Ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SoundFile Read_Info(const std::filesystem::path& path) {
  // libsndfile wants the format field zero before opening for reading, hence the braces.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  sf_close(f);
  return {true, info.samplerate, info.channels, info.format, info.frames};
}

std::int64_t Wav_Header_Data_Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::size_t at = head.find("data");
  if (at == std::string::npos || at + 8 > head.size()) return -1;
  std::int64_t n = 0;
  // The size is little-endian, so the bytes are taken from the last to the first: D0 07 00 00
  // gives 7 * 256 + 208 = 2000.
  for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(head[at + 4 + i]);
  return n;
}

void Write_Tone(const std::filesystem::path& path, double seconds, int rate, ToneFile kind) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = kind == ToneFile::kWav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                       : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  if (kind == ToneFile::kMp3Constant) {
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    ASSERT_EQ(sf_command(f, SFC_GET_BITRATE_MODE, nullptr, 0), SF_BITRATE_MODE_CONSTANT);
  }
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A step of 0.05 radians per sample is about 175 Hz at a rate of 22050.
    samples[i] = 0.1f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
  }
  ASSERT_EQ(sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

std::string Ask(platform::SoundDevice& device, const std::string& command) {
  std::string reply;
  EXPECT_EQ(device.Send(command, &reply), 0) << command;
  return reply;
}

std::int64_t Ask_Number(platform::SoundDevice& device, const std::string& command) {
  const std::string reply = Ask(device, command);
  // An empty reply gives -1; text that does not start with a number makes stoll throw.
  return reply.empty() ? -1 : std::stoll(reply);
}

std::int64_t Watch_Growing(const std::function<std::int64_t()>& query, int ms) {
  const std::int64_t end = Now_Ms() + ms;
  std::int64_t last = query();
  while (Now_Ms() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const std::int64_t now = query();
    // Equal neighbours pass, since a position may stand still between two polls.
    EXPECT_GE(now, last) << "a position went back";
    last = now;
  }
  return last;
}

std::int64_t Wait_Stopped(platform::SoundDevice& device, int timeoutMs) {
  const std::int64_t start = Now_Ms();
  while (Now_Ms() - start < timeoutMs && Ask(device, "status WavFile mode") != "stopped") {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A timeout returns normally too, so a caller that needs the stop must ask for the mode itself.
  return Now_Ms() - start;
}

}  // namespace audio_test
