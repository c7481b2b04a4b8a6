#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "device/device_info.h"

// Header only and free of the project's libraries: the meter simulator reads the same table.
namespace device {

// How a model's frames are read.
enum class Dialect {
  PlainReadings,  // "P", "O" and the switch letter "T" are readings
  LocalRemote,    // "L" local sensor (scaled), "R" remote sensor, "X" radio-link error
  None,           // nothing is acted on
};

// One command of a start sequence, after a pause of the delay routine's ticks. The command
// kSensorCommand stands for "SL" or "SR", chosen by the sensor setting.
struct StartStep {
  double pauseTicks;
  std::string_view command;
};
inline constexpr std::string_view kSensorCommand = "S";

struct MeterModel {
  std::string_view code;  // the two characters after "V,HV" in the identification reply
  bool supported;
  Dialect dialect;
  std::string_view letters;  // the frame letters acted on
  std::span<const StartStep> start;
  bool sensorMenu;  // Connection > Sensor is shown once the model is started
  // The external switch's frame letter (0: none). A switch frame is a reading as well; by
  // SwitchMode_Index it sets the needle (1) or writes a tag (2).
  char switchLetter;
};

namespace model_detail {
inline constexpr StartStep kStart40[] = {{0, "U"}, {0, "R"}, {0, "O"}};
inline constexpr StartStep kStart3A[] = {{10, "U"}, {0, "R"}};
inline constexpr StartStep kStart31[] = {{10, kSensorCommand}, {10, "U"}, {10, "R"}};
}  // namespace model_detail

inline constexpr std::array<MeterModel, 3> kMeterModels = {{
    {"40", true, Dialect::PlainReadings, "POT", model_detail::kStart40, false, 'T'},
    {"3A", true, Dialect::PlainReadings, "POT", model_detail::kStart3A, false, 'T'},
    {"31", true, Dialect::LocalRemote, "LRX", model_detail::kStart31, true, 0},
}};

// Any other code: identified, but nothing is sent and nothing is acted on.
inline constexpr MeterModel kUnsupportedModel = {"", false, Dialect::None, "", {}, false, 0};

constexpr const MeterModel& Find_Model(std::string_view code) {
  for (const MeterModel& m : kMeterModels) {
    if (m.code == code) return m;
  }
  return kUnsupportedModel;
}

// "40, 3A or 31": the supported codes, for messages and usage lines.
inline std::string Supported_Model_Codes(std::string_view lastJoin = " or ") {
  std::string text;
  for (std::size_t i = 0; i < kMeterModels.size(); ++i) {
    if (i > 0) text += i + 1 == kMeterModels.size() ? lastJoin : std::string_view(", ");
    text += kMeterModels[i].code;
  }
  return text;
}

// The texts the identification reply gives (its fields after the model code), in the order
// the about box shows them, each with its caption and label there.
struct IdentificationField {
  std::string DeviceInfo::*text;
  std::string_view caption;
  std::string_view label;
};
inline constexpr std::array<IdentificationField, 3> kIdentificationFields = {{
    {&DeviceInfo::FirmwareVersion, "Firmware Version:", "lblFirm"},
    {&DeviceInfo::BootLoaderVersion, "Boot Loader Version:", "lblBoot"},
    {&DeviceInfo::HardwareSerialNumber, "Hardware Serial Number:", "lblhard"},
}};

}  // namespace device
