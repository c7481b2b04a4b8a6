/*
 * One static table ties each section and key to a Settings member, a default text and, where
 * needed, a window geometry or an index range, so load and save walk the same list. A load passes
 * the file's text or Default_Text to Store_Field for every key, then uses In_Range to put defaults
 * back where an index is out of bounds. A save turns fields into text with Field_Text, except for
 * geometry keys, which it reads from the window.
 */
#include "settings/key_table.h"

#include <array>

#include "settings/conversions.h"

namespace settings {
namespace {

// The key name and its field are one name; the macros keep the two from drifting apart.
#define HV3_KEY(sec, name, def)                                    \
  KeySpec {                                                        \
    sec, #name, &Settings::name, def, Geometry::None, std::nullopt \
  }
// Both bounds are inclusive. The default must convert and lie between them, because the load
// stores it in place of an out-of-range value and does not check again.
#define HV3_INDEX(sec, name, def, lo, hi)                          \
  KeySpec {                                                        \
    sec, #name, &Settings::name, def, Geometry::None, IndexRange { \
      lo, hi                                                       \
    }                                                              \
  }
// Left and Width pass an empty default because Default_Text computes theirs. The window state
// needs a geometry and a range together, so its entry is written out in full.
#define HV3_GEOMETRY(name, def, geometry)                        \
  KeySpec {                                                      \
    kFormat, #name, &Settings::name, def, geometry, std::nullopt \
  }

// Set_Default_Colors picks its keys by comparing the section with the exact text "Colors"; a
// changed spelling or case here would make it reset nothing.
constexpr std::string_view kColors = "Colors", kFormat = "Format", kSettings = "Settings";

// The load reads Scale_Color and FreezeNeedle_Color the other way round; each key stands alone,
// so only the save order, which lays out a new file, is kept here.
const std::array<KeySpec, 39> kKeys{
    HV3_KEY(kColors, Dial_Color, "16777215"),
    HV3_KEY(kColors, LED_Set_Color, "65280"),
    HV3_KEY(kColors, LED_BM_Color, "16711680"),
    HV3_KEY(kColors, LED_Lag_Color, "255"),
    HV3_KEY(kColors, Panel_Color, "10070316"),
    HV3_KEY(kColors, Background_Color, "0"),
    HV3_KEY(kColors, GraphSheet_Color, "8454143"),
    HV3_KEY(kColors, GraphPen_Color, "0"),
    HV3_KEY(kColors, GraphGrid_Color, "0"),
    HV3_KEY(kColors, MainNeedle_Color, "255"),
    HV3_INDEX(kColors, ShadowNeedleColor_Index, "1", 0, 5),
    HV3_KEY(kColors, Scale_Color, "12615680"),
    HV3_KEY(kColors, FreezeNeedle_Color, "0"),
    HV3_KEY(kColors, Text_Color, "0"),
    HV3_INDEX(kFormat, Needle_Width, "4", 0, 8),
    HV3_GEOMETRY(frmMainLeft, "", Geometry::Left),
    HV3_GEOMETRY(frmMainTop, "0", Geometry::Top),
    HV3_GEOMETRY(frmMainWidth, "", Geometry::Width),
    HV3_GEOMETRY(frmMainHeight, "8000", Geometry::Height),
    KeySpec{kFormat, "frmMainWindowState", &Settings::frmMainWindowState, "0", Geometry::State,
            IndexRange{0, 2}},
    HV3_INDEX(kFormat, DialType_Index, "1", 0, 2),
    HV3_KEY(kFormat, RecordVisible, "1"),
    HV3_INDEX(kFormat, GraphHeight_Index, "3", 1, 5),
    HV3_KEY(kFormat, GraphVisible, "0"),
    HV3_KEY(kFormat, GridVisible, "False"),
    HV3_INDEX(kSettings, Gain, "8", 0, 63),
    HV3_KEY(kSettings, SavePath, ""),
    HV3_KEY(kSettings, LoadPath, "/usr/share/hv3-zovoziv/samples/"),
    HV3_INDEX(kSettings, RecordingMode_Index, "2", 1, 4),
    HV3_INDEX(kSettings, SwitchMode_Index, "1", 1, 2),
    HV3_KEY(kSettings, AudioEnable, "True"),
    HV3_KEY(kSettings, GraphTimescale, "0"),
    HV3_KEY(kSettings, GraphGain, "0"),
    HV3_INDEX(kSettings, DataLag_Index, "2", 1, 5),
    HV3_INDEX(kSettings, BM_Threshold_Index, "2", 1, 3),
    HV3_KEY(kSettings, Freeze_Threshold_Index, "2"),
    HV3_KEY(kSettings, FreezeEnable, "False"),
    HV3_KEY(kSettings, NeedleBdEnable, "True"),
    HV3_KEY(kSettings, hv3SensorMode, "False"),
};

#undef HV3_KEY
#undef HV3_INDEX
#undef HV3_GEOMETRY

// Merges the lambdas into one visitor, and the member-pointer type held in the variant selects the
// call. A new FieldRef alternative without its own lambda stops the build.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::span<const KeySpec> Key_Table() {
  return kKeys;
}

// A quarter of the width on the left and half for the window centre it: 28800 twips give 7200 and
// 14400, with 7200 left over on the right.
std::string Default_Text(const KeySpec& spec, double screenWidthTwips) {
  switch (spec.geometry) {
    case Geometry::Left:
      return Format_Real(screenWidthTwips / 4);
    case Geometry::Width:
      return Format_Real(screenWidthTwips / 2);
    default:
      return std::string(spec.defaultText);
  }
}

// The load ignores the result, so text that does not convert leaves what the field held before,
// not the key's default.
bool Store_Field(const KeySpec& spec, std::string_view text, Settings& s) {
  return std::visit(Overloaded{
                        [&](std::int16_t Settings::*f) {
                          const auto v = To_Int16(text);
                          if (v) s.*f = *v;
                          return v.has_value();
                        },
                        [&](std::int32_t Settings::*f) {
                          const auto v = To_Int32(text);
                          if (v) s.*f = *v;
                          return v.has_value();
                        },
                        [&](bool Settings::*f) {
                          const auto v = To_Boolean(text);
                          if (v) s.*f = *v;
                          return v.has_value();
                        },
                        [&](std::string Settings::*f) {
                          s.*f = std::string(text);
                          return true;
                        },
                        [&](TextOrNumber Settings::*f) {
                          (s.*f).text = std::string(text);
                          // Kept unconverted, so bad text is noticed only by In_Range, and only
                          // for a key with a range.
                          return true;
                        },
                    },
                    spec.field);
}

// Booleans are written as words even where the default is a digit: RecordVisible defaults to "1"
// but is saved as "True" when set.
std::string Field_Text(const KeySpec& spec, const Settings& s) {
  return std::visit(Overloaded{
                        [&](std::int16_t Settings::*f) { return std::to_string(s.*f); },
                        [&](std::int32_t Settings::*f) { return std::to_string(s.*f); },
                        [&](bool Settings::*f) { return std::string(s.*f ? "True" : "False"); },
                        [&](std::string Settings::*f) { return s.*f; },
                        [&](TextOrNumber Settings::*f) { return (s.*f).text; },
                    },
                    spec.field);
}

// Judges the stored field, not the file's text, so it must run after Store_Field.
bool In_Range(const KeySpec& spec, const Settings& s) {
  if (!spec.range) return true;
  // Booleans and plain strings yield no number, so giving such a key a range would make every load
  // reset it.
  const std::optional<long> v =
      std::visit(Overloaded{
                     [&](std::int16_t Settings::*f) { return std::optional<long>(s.*f); },
                     [&](std::int32_t Settings::*f) { return std::optional<long>(s.*f); },
                     [&](bool Settings::*) { return std::optional<long>(); },
                     [&](std::string Settings::*) { return std::optional<long>(); },
                     [&](TextOrNumber Settings::*f) {
                       // The rounded number is tested while the text stays as read: for
                       // GraphHeight_Index, "5.4" counts as 5 and passes, "0.5" rounds to 0 and
                       // fails.
                       const auto n = (s.*f).As_Integer();
                       return n ? std::optional<long>(*n) : std::nullopt;
                     },
                 },
                 spec.field);
  // With Gain's range of 0 to 63, 63 passes and 64 fails, which sends the load back to "8".
  return v && *v >= spec.range->lo && *v <= spec.range->hi;
}

}  // namespace settings
