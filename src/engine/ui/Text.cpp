/*
 * Turns a label's marked-up string into runs of one colour, and its font size and rectangle width
 * into screen pixels. ParseMarkup works in three passes: it cuts the string into literals and
 * colour tags, pairs the tags, then emits text while a stack holds the current colour. Pairing
 * comes before any output because an opening tag counts only if a closing tag follows it.
 * ShownText joins the same runs, so it agrees with ParseMarkup on which tags are text.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Text.h"
#include "engine/scene/Registry.h"

namespace engine {

namespace {

// Returns -1 for a character that is no hex digit. The unsigned char cast matters because tolower
// is undefined for negative values, which bytes of UTF-8 text can be.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    // The size check keeps a lone quote from counting as both its opening and its closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        // An even length of 6 or 8 keeps v[i + 1] in range and i / 2 at 3 or below. With 6 digits
        // alpha keeps its 1.
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "#FF8000" gives 255, 128 and 0, so about 1, 0.5 and 0.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0}},         {"green", {0, 0.5f, 0}},      {"blue", {0, 0, 1}},
        {"white", {1, 1, 1}},       {"black", {0, 0, 0}},         {"yellow", {1, 1, 0}},
        {"cyan", {0, 1, 1}},        {"aqua", {0, 1, 1}},          {"magenta", {1, 0, 1}},
        {"fuchsia", {1, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
        {"orange", {1, 0.65f, 0}},  {"purple", {0.5f, 0, 0.5f}},  {"brown", {0.65f, 0.16f, 0.16f}},
        {"lime", {0, 1, 0}},        {"navy", {0, 0, 0.5f}},       {"maroon", {0.5f, 0, 0}},
        {"olive", {0.5f, 0.5f, 0}}, {"teal", {0, 0.5f, 0.5f}},    {"silver", {0.75f, 0.75f, 0.75f}},
    };
    std::string lower = text::ToLower(v);
    for (auto& n : names)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

struct Token {
    enum Kind { Literal, Open, Close } kind;
    std::string text;  // as written
    Color color;       // Open
    bool matched = false;
};

}  // namespace

std::vector<Text::Run> Text::ParseMarkup(const std::string& s, const Color& base) {
    // Tokenise into literal text and colour tags.
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                std::string_view tag(s.data() + i + 1, end - i - 1);
                std::string written = s.substr(i, end - i + 1);
                if (tag == "/color") {
                    tokens.push_back({Token::Close, written, {}});
                    i = end + 1;
                    continue;
                }
                // A value that doesn't parse falls through, and the tag becomes literal text.
                if (tag.starts_with("color=")) {
                    if (auto c = ParseColorValue(tag.substr(6))) {
                        tokens.push_back({Token::Open, written, *c});
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        // Plain text up to the next '<' (a '<' that starts no tag is text too).
        size_t next = s.find('<', i + 1);
        // The search began at i + 1, so at least one character is taken and the loop advances even
        // on a '<' that starts no tag.
        if (next == std::string::npos) next = s.size();
        tokens.push_back({Token::Literal, s.substr(i, next - i), {}});
        i = next;
    }
    // Pair opening and closing tags; whatever stays unpaired is shown as written.
    std::vector<size_t> open;
    // A closing tag takes the latest opening tag still waiting. In
    // "<color=red><color=blue>x</color>" blue is matched, and the red tag is printed in the base
    // colour.
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) open.push_back(k);
        if (tokens[k].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[k].matched = true;
            open.pop_back();
        }
    }
    std::vector<Run> runs;
    std::vector<Color> stack{base};
    // Joins neighbours of equal colour: "a < b" is cut into "a " and "< b" but comes out as one
    // run.
    auto append = [&](const std::string& t) {
        if (t.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += t;
        else
            runs.push_back({t, stack.back()});
    };
    for (auto& t : tokens) {
        if (t.kind == Token::Literal || !t.matched) {
            append(t.text);
        } else if (t.kind == Token::Open) {
            Color c = t.color;
            c.a *= base.a;  // a fading label fades its coloured parts too
            stack.push_back(c);
        } else {
            // Matched tags come in pairs with the opening one first, so the base colour is never
            // popped.
            stack.pop_back();
        }
    }
    return runs;
}

// Size 36 at scale 0.5 gives 18. The clamp keeps at least 1 pixel however small the canvas gets.
int Text::PixelSize(float canvasScale) const {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale)), 1, 512);
}

// 0 means no wrapping, so a wrapped label in a very narrow rectangle gets 1 instead.
int Text::WrapWidth(float width, float canvasScale) const {
    return wrap ? std::max(1, static_cast<int>(std::floor(width * canvasScale))) : 0;
}

std::string Text::ShownText() const {
    if (!richText) return text;
    std::string shown;
    for (const Run& run : ParseMarkup(text, color)) shown += run.text;
    return shown;
}

ENGINE_REGISTER_COMPONENT(Text) {
    t.Base("Graphic");
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
    t.Field("richText", &Text::richText);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("outlineWidth", &Text::outlineWidth);
}

}  // namespace engine
