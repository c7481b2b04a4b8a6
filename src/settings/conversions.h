#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// A decimal number with optional sign, fraction and exponent, blanks around it allowed.
// Hexadecimal, "inf" and "nan" are no numbers here.
std::optional<double> Parse_Number(std::string_view text);

// Text to a field value: the number rounded to nearest (ties to even), then it must fit.
std::optional<std::int16_t> To_Int16(std::string_view text);
std::optional<std::int32_t> To_Int32(std::string_view text);
// True or False in any letter case, or a number: 0 is false, any other value true.
std::optional<bool> To_Boolean(std::string_view text);

// A real number as text: whole numbers without a decimal point, others in their shortest exact
// form ("7200", "7200.5").
std::string Format_Real(double value);

}  // namespace settings
