#include "core/audio_reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Every caller reads the audio device's status replies by this one rule.
TEST(AudioReply, OnlyAWholeNumberIsANumber) {
  struct Case {
    const char* reply;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {"22050", 22050},  // what the device really sends: plain decimal digits
      {"0", 0},
      {" 16 ", 16},
      {"-3", -3},
      {"+7", 7},
      {"4410000000", 4410000000},  // a position past 2^31 stays whole
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},  // one sign at most
      {"--3", std::nullopt},
      {"- 3", std::nullopt},
      {"22050 Hz", std::nullopt},  // never the digits it starts with
      {"12 34", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"\t5", std::nullopt},  // spaces only, no other white space
      {"5\n", std::nullopt},
      {"99999999999999999999", std::nullopt},  // past 64 bits
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(core::Parse_Reply_Number(c.reply), c.value) << c.reply;
}

}  // namespace
