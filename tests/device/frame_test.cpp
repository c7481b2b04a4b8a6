/*
 * Checks the steps that turn raw serial text into frames and device data, using tables of inputs
 * and expected results. Characters are filtered first, the kept ones are gathered in a FrameText,
 * and Decode_Frame then reads a letter and an optional value from it. Parse_Identification and
 * Next_Event_End work on the unfiltered text instead. None of the tests needs a port or a clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/frame.h"
#include "device/identification.h"
#include "device/replay_driver.h"

namespace {

// Filters before appending, so the decoder sees just the kept characters: "P 1\n2" reaches it as
// "P12" and gives 18.
device::DeviceFrame Decode_Raw(const std::string& raw) {
  device::FrameText text;
  for (char c : raw) {
    if (device::Is_Kept_Character(static_cast<unsigned char>(c))) text.Append(c);
  }
  return device::Decode_Frame(text);
}

// The range runs from 0x2C to 0x5A, so '+' (0x2B) and '[' (0x5B) are its nearest outside
// neighbours.
TEST(CharacterFilter, KeepsCommaThroughUpperZOnly) {
  const struct {
    int c;
    bool kept;
  } cases[] = {{0x2B, false}, {',', true},  {'0', true},   {'9', true},  {'A', true},
               {'Z', true},   {'[', false}, {'a', false},  {'f', false}, {'\r', false},
               {'\n', false}, {' ', false}, {0x00, false}, {0xFF, false}};
  for (const auto& k : cases) EXPECT_EQ(device::Is_Kept_Character(k.c), k.kept) << k.c;
}

// One bad digit among the four voids the whole value, yet the letter is still reported. A missing
// value is nullopt, which is distinct from a reading of 0.
TEST(FrameDecode, LetterAndUpToFourUpperCaseHexDigits) {
  const struct {
    std::string raw;
    char letter;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"P00FF", 'P', 255},
      {"PFFFF", 'P', 65535},     // never negative
      {"P00ff", 'P', 0},         // lower case never reaches the decoder: "P00"
      {"P12", 'P', 0x12},        // cut short by the deadline
      {"P12345", 'P', 0x1234},   // only four digits count
      {"P 1\n2", 'P', 0x12},     // noise is dropped before assembly
      {"P", 'P', std::nullopt},  // no digit
      {"P0G12", 'P', std::nullopt},
      {"P-001", 'P', std::nullopt},
      {"", 0, std::nullopt},  // a bare carriage return: no letter at all
  };
  for (const auto& k : cases) {
    const device::DeviceFrame f = Decode_Raw(k.raw);
    EXPECT_EQ(f.Letter, k.letter) << k.raw;
    EXPECT_EQ(f.Value, k.value) << k.raw;
  }
}

// Whether the kept characters could be a meter's frame; the rest is line noise.
TEST(FrameDecode, MoreThanALetterAndFourDigitsIsNoFrame) {
  // The limit is five kept characters. "P 1\n2\001\3773" keeps four, P123, while "a,B9XYZ;Q" loses
  // its 'a' and still keeps eight.
  const struct {
    std::string raw;
    bool frame;
  } cases[] = {
      {"P00FF", true},
      {"P12", true},              // cut short
      {"", true},                 // a bare carriage return
      {"P0G12", true},            // bad digits: a frame all the same
      {"P 1\n2\001\3773", true},  // dropped characters do not count
      {"P12345", false},
      {"P00FF00FF", false},
      {"a,B9XYZ;Q", false},
  };
  for (const auto& k : cases) {
    device::FrameText text;
    for (char c : k.raw) {
      // Where plain char is signed, '\377' would be passed as -1 without the cast instead of 255.
      if (device::Is_Kept_Character(static_cast<unsigned char>(c))) text.Append(c);
    }
    EXPECT_EQ(!text.Overlong(), k.frame) << k.raw;
    text.Clear();
    EXPECT_FALSE(text.Overlong()) << "a new frame starts clean";
  }
}

// Serial and boot loader are taken only when a comma closes them; firmware is whatever follows the
// third comma, and becomes empty if that comma is missing. So "V,HV31X7,B9" sets the serial, keeps
// the old boot loader and clears the firmware. Boot loader and firmware text is filtered too:
// "Boot 1.0" becomes "B1.0".
TEST(Identification, ParsesFieldsAndKeepsWhatAShortReplyLacks) {
  const struct {
    std::string raw;
    bool found;
    std::string version, serial, boot, firmware;
  } cases[] = {
      {"V,HV40-0042,B1.2,F3.4,X\r", true, "40", "HV40-0042", "B1.2", "F3.4,X"},
      {"V,HV3A01,Boot 1.0,Fw 2.b\r\n", true, "3A", "HV3A01", "B1.0", "F2."},
      {"V,HV40\r", true, "40", "old serial", "old boot", ""},
      {"V,HV31X7,B9\r", true, "31", "HV31X7", "old boot", ""},
      {"V,HV77,S,B\r", true, "77", "HV77", "S", "B"},  // unknown model: still identified
      {"v,hv40,a,b\r", false, "", "old serial", "old boot", "old firmware"},
      {"Q\rV,HV40,a,b\r", false, "", "old serial", "old boot", "old firmware"},
      {"", false, "", "old serial", "old boot", "old firmware"},
  };
  for (const auto& k : cases) {
    // Old values in three fields tell a kept field from a cleared one; the version is left unset,
    // so a rejected reply must leave it empty.
    device::DeviceInfo info;
    info.HardwareSerialNumber = "old serial";
    info.BootLoaderVersion = "old boot";
    info.FirmwareVersion = "old firmware";
    EXPECT_EQ(device::Parse_Identification(k.raw, info), k.found) << k.raw;
    EXPECT_EQ(info.DeviceVersion, k.version) << k.raw;
    EXPECT_EQ(info.HardwareSerialNumber, k.serial) << k.raw;
    EXPECT_EQ(info.BootLoaderVersion, k.boot) << k.raw;
    EXPECT_EQ(info.FirmwareVersion, k.firmware) << k.raw;
  }
}

// The result is the index just past the burst-th carriage return counted from the start position,
// or the text's length if there are fewer. The returns sit at 2, 5 and 6, so from 3 with a burst
// of 2 the end is 7.
TEST(ReceiveEvents, EndAfterTheNthCarriageReturnOrAtTheEnd) {
  const std::string s = "P1\rP2\r\rP3";
  const struct {
    std::size_t from;
    int burst;
    std::size_t end;
  } cases[] = {{0, 1, 3}, {0, 2, 6}, {0, 3, 7}, {0, 50, 9}, {7, 1, 9}, {9, 1, 9}, {3, 2, 7}};
  for (const auto& k : cases) {
    EXPECT_EQ(device::Next_Event_End(s, k.from, k.burst), k.end) << k.from << " " << k.burst;
  }
}

}  // namespace
