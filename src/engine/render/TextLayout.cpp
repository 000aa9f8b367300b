/*
 * Splits coloured runs into word, space and newline tokens, gathers them into a current line, and
 * turns each finished line into measured segments. A line ends at a hard break, before a word that
 * would pass the wrap width, or at the end of the text. Widths are those of the font at the asked
 * pixel size, so a layout fits that size only.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/SdlTtf.h"

namespace engine {

namespace {

struct Token {
    std::string text;
    Color color;
    bool space = false;
    bool newline = false;
};

// A token never spans two runs, so each keeps one colour. "a  b\r\n" gives "a", one token of two
// spaces, "b" and a single newline, as carriage returns are dropped.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (const TextRun& run : runs) {
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({"", run.color, false, true});
                ++i;
                continue;
            }
            if (s[i] == '\r') {
                ++i;
                continue;
            }
            bool space = s[i] == ' ' || s[i] == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && ((s[j] == ' ' || s[j] == '\t') == space))
                ++j;
            out.push_back({s.substr(i, j - i), run.color, space, false});
            i = j;
        }
    }
    return out;
}

int Measure(const SdlTtf& ttf, TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (ttf.SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Merges tokens of one colour into segments and measures them.
TextLayout::Line Finish(const SdlTtf& ttf, TTF_Font* font, std::vector<Token>& tokens) {
    while (!tokens.empty() && tokens.back().space) tokens.pop_back();
    TextLayout::Line line;
    for (Token& t : tokens) {
        if (!line.segments.empty() && line.segments.back().color == t.color)
            line.segments.back().text += t.text;
        else
            line.segments.push_back({t.text, t.color, 0});
    }
    // Segments are measured after merging, so kerning between tokens of one colour counts in the
    // offsets.
    int x = 0;
    for (auto& seg : line.segments) {
        seg.x = x;
        x += Measure(ttf, font, seg.text);
    }
    line.width = x;
    tokens.clear();
    return line;
}

}  // namespace

TextLayout LayOutText(const Font& font, int pixelSize, const std::vector<TextRun>& runs, int wrapWidth) {
    TextLayout layout;
    auto* handle = static_cast<TTF_Font*>(font.Handle(pixelSize));
    std::string error;
    const SdlTtf* ttf = handle ? LoadSdlTtf(error) : nullptr;  // loaded, as the font opened
    // Without a usable font the layout has no lines and a line height of 0, so its Height() is 0.
    if (!ttf) return layout;
    layout.lineHeight = ttf->FontLineSkip(handle);
    std::vector<Token> current;
    int width = 0;
    bool wrapped = false;  // the current line began at a wrap: its leading spaces go
    for (Token& t : Tokenize(runs)) {
        if (t.newline) {
            layout.lines.push_back(Finish(*ttf, handle, current));
            width = 0;
            wrapped = false;
            continue;
        }
        if (t.space && current.empty() && wrapped) continue;
        int w = Measure(*ttf, handle, t.text);
        // With a wrap width of 100, a word of 40 after 70 pixels starts a new line, and Finish
        // drops the space before it. An overlong word on an empty line adds no blank line first.
        if (wrapWidth > 0 && !t.space && !current.empty() && width + w > wrapWidth) {
            layout.lines.push_back(Finish(*ttf, handle, current));
            width = 0;
            wrapped = true;
        }
        current.push_back(std::move(t));
        width += w;
    }
    // Pushed even when empty, so "a\n" gives two lines and an empty text gives one.
    layout.lines.push_back(Finish(*ttf, handle, current));
    return layout;
}

}  // namespace engine
