/*
 * Number and text helpers without shared state. The UTF-16 functions walk UTF-8 text one code
 * point at a time through Decode and count the units each would take, so text can be measured and
 * cut without converting it.
 */
#include "engine/core/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine::text {

std::string FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buf[64];
    float mag = std::fabs(value);
    std::to_chars_result r;
    // Inside this range 250 prints as "250"; outside it the shorter form may use an exponent, so
    // 1e20 prints as "1e+20".
    if (mag >= 1e-5f && mag < 1e15f) {
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        // fixed with no precision gives the shortest round trip in fixed notation
    } else {
        r = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

std::string IntToText(long long value) { return std::to_string(value); }

namespace {
// Decodes one code point; returns its byte length (1 for malformed bytes).
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE2 shifted right by 4 is 14, so three
    // bytes.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    if (len == 1) {
        cp = c;
        return 1;
    }
    // For E2 82 AC the mask 0x7f >> 3 keeps 2 from the first byte, and six bits from each
    // following byte build 0x20AC.
    cp = c & (0x7f >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return len;
}
}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        i += Decode(utf8, i, cp);
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string Utf16Prefix(std::string_view utf8, size_t units) {
    size_t taken = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        size_t len = Decode(utf8, i, cp);
        // Code points from 0x10000 up take two units. For "a" followed by an emoji, a limit of 2
        // returns just "a", since the emoji would need units 2 and 3.
        size_t need = cp >= 0x10000 ? 2 : 1;
        // A pair needs both its units; with only the high one typed it is held back.
        if (taken + need > units) break;
        taken += need;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

// nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
double RoundHalfToEven(double value) { return std::nearbyint(value); }

float CeilSingle(float value) { return std::ceil(value); }

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// substr stops at the end of a short s, so a longer prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::vector<std::string> SplitWhitespace(std::string_view s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so empty input gives one empty piece and "a  b"
    // gives "a", "" and "b".
    parts.push_back(cur);
    return parts;
}

bool TryParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') neg = s[0] == '-', i = 1;
    if (i >= s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // The limit is one above the largest int so that -2147483648 gets through; the check after
        // the sign rejects +2147483648. Testing at each digit also keeps v from overflowing on
        // long input. On failure out is left untouched.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (neg) v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace engine::text
