#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/settings.h"

namespace settings {

// Which part of the main window a geometry key is saved from; its default may come from the
// screen width.
enum class Geometry { None, Left, Top, Width, Height, State };

// The items a menu or control can show for an index field.
struct IndexRange {
  int lo, hi;
};

// The field a key fills; the alternative fixes the conversion (16-bit, 32-bit, boolean, text,
// text-or-number).
using FieldRef = std::variant<std::int16_t Settings::*, std::int32_t Settings::*, bool Settings::*,
                              std::string Settings::*, TextOrNumber Settings::*>;

struct KeySpec {
  std::string_view section;
  std::string_view key;
  FieldRef field;
  std::string_view defaultText;  // unused where the default comes from the screen width
  Geometry geometry = Geometry::None;
  std::optional<IndexRange> range;
};

// Every key of the settings file, in save order.
std::span<const KeySpec> Key_Table();

// The text a load passes as the key's default for a screen of the given width (twips).
std::string Default_Text(const KeySpec& spec, double screenWidthTwips);
// Converts the text to the field's type and stores it; false (field unchanged) if it does not
// convert.
bool Store_Field(const KeySpec& spec, std::string_view text, Settings& s);
// The field as file text.
std::string Field_Text(const KeySpec& spec, const Settings& s);
// False for an index field whose value is no item of its menu (a text that does not convert
// included).
bool In_Range(const KeySpec& spec, const Settings& s);

}  // namespace settings
