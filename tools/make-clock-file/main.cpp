// Writes the silent MP3 that serves as the playback clock when audio is off. Past its end the
// playback time runs on by the monotonic clock, so it need not outlast every recording: six
// hours and a minute (the minute covers the encoder's lead-in) cover most of them on the file's
// own clock. At 8000 Hz and 8 kbit/s it stays near 22 MB.
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 8000;
constexpr long kDefaultSeconds = 6 * 3600 + 60;

bool Write_Silence(const std::filesystem::path& path, long seconds) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "make-clock-file: %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  int mode = SF_BITRATE_MODE_CONSTANT;
  double level = 1.0;  // the lowest bit rate: silence needs no more
  // The two setters disagree on what success returns; read the bit-rate mode back instead.
  sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  bool ok = sf_command(f, SFC_GET_BITRATE_MODE, nullptr, 0) == SF_BITRATE_MODE_CONSTANT;
  const std::vector<short> minute(static_cast<std::size_t>(kRate) * 60, 0);
  for (long done = 0; ok && done < seconds; done += 60) {
    const sf_count_t n = static_cast<sf_count_t>(std::min(60L, seconds - done)) * kRate;
    ok = sf_write_short(f, minute.data(), n) == n;
  }
  if (!ok) std::fprintf(stderr, "make-clock-file: %s: %s\n", path.c_str(), sf_strerror(f));
  return sf_close(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: hv3-make-clock-file OUT.mp3 [SECONDS]\n");
    return 2;
  }
  const long seconds = argc == 3 ? std::strtol(argv[2], nullptr, 10) : kDefaultSeconds;
  if (seconds < 1) {
    std::fprintf(stderr, "make-clock-file: SECONDS must be a positive number\n");
    return 2;
  }
  // Through a temporary name: an interrupted build must not leave a short file that looks done.
  const std::filesystem::path out = argv[1];
  std::filesystem::path part = out;
  part += ".part";
  std::error_code ec;
  if (!Write_Silence(part, seconds)) {
    std::filesystem::remove(part, ec);
    return 1;
  }
  std::filesystem::rename(part, out, ec);
  if (ec) {
    std::fprintf(stderr, "make-clock-file: %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
