#pragma once
// Text and number helpers: "{0}"-style formatting, the shortest float text, UTF-16 unit
// iteration for letter-by-letter typing, and the integer and rounding rules the game uses.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// "{0}"/"{1}" composite formatting ("COMBO +{0}!!", "Chapter {0}\nLevel {1}").
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return fmt::vformat(pattern, fmt::make_format_args(args...));
}

// Shortest round-trip text of a float with "." and no exponent for ordinary magnitudes
// ("250", "99.5", "0").
std::string FloatToText(float value);
std::string IntToText(long long value);

// The number of UTF-16 code units of a UTF-8 text, and its prefix of `units` units
// (a lone high surrogate at the end is held back until its pair is reached).
size_t Utf16Length(std::string_view utf8);
std::string Utf16Prefix(std::string_view utf8, size_t units);

// Integer division truncating toward zero (C++ already does; named for the places that rely on it).
constexpr int DivTowardZero(int a, int b) { return a / b; }
// Round half to even on a double.
double RoundHalfToEven(double value);
// Ceiling in single precision: a whole number stays unchanged.
float CeilSingle(float value);

std::string ToLower(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
// Splits at any white-space character, keeping the empty pieces.
std::vector<std::string> SplitWhitespace(std::string_view s);
// A tolerant int32 parse: optional sign, decimal digits, must fit; false otherwise.
bool TryParseInt(std::string_view s, int& out);

}  // namespace engine::text
