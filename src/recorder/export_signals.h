#pragma once

#include <cstdint>
#include <string>

#include "core/session_record.h"

namespace recorder {

// A signal of an exported recording, 50 samples a second, as every export shows it. Each stored
// (digital) value maps to the physical value exactly (physical = digital x step + offset), apart
// from the needle's physical maximum, which the EDF+ header holds to 8 characters.
struct ExportSignal {
  const char* name;  // "Raw"; lower case, the BIDS column ("raw")
  // The kind of signal, the first word of the EDF+ label, in the words MNE-Python and the EDF+
  // label structure share: "BIO" for what the skin gives, "MISC" for what the meter makes of it.
  const char* kind;
  const char* unit;  // EDF+ physical dimension and BIDS units
  const char* transducer;
  const char* description;  // for a reader of the BIDS sidecar
  int digitalMin, digitalMax;
  double physicalMin, physicalMax;
  std::int16_t (*digital)(const core::SessionRecord&);
  // The physical value exactly, in decimal: digits x 10^-decimals.
  struct Decimal {
    std::int64_t digits;
    int decimals;
  };
  Decimal (*physical)(const core::SessionRecord&);
};

inline constexpr int kExportSignalCount = 4;
extern const ExportSignal kExportSignals[kExportSignalCount];

// "BIO Raw": the EDF+ label.
std::string Signal_Label(const ExportSignal& signal);

// Appends a physical value as the shortest exact decimal: "3.5", "-0.0054931640625", "120".
void Append_Decimal(std::string& out, ExportSignal::Decimal value);

}  // namespace recorder
