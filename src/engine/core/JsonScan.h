#pragma once
// Walks a JSON text without building it: checks its form, notes invalid UTF-8 in its texts,
// limits its nesting and finds where a value ends. It keeps its own stack, so any nesting is
// safe to look at; the readers use it to refuse a text too deep for them before parsing it, and
// the store uses it to keep values it does not hold exactly as they were written.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonScan {
    bool ok = false;
    size_t end = 0;        // one past the value when ok; where the fault is otherwise
    std::string error;     // what is wrong, when not ok
    std::string path;      // JSON path of the fault ("/children/0/fields"; "" for the top)
    bool badUtf8 = false;  // a text holds bytes that are not UTF-8 (not an error by itself)
    bool tooDeep = false;  // the error is nesting deeper than the limit
};

// Scans the value that starts at `pos` (blanks before it are skipped). Lists and objects nested
// deeper than `maxDepth` are an error.
JsonScan ScanJsonValue(std::string_view text, size_t pos, int maxDepth);

// The length of the well-formed UTF-8 sequence at `pos` (1 for ASCII), 0 when there is none:
// an overlong form, a surrogate, a code point past U+10FFFF or a cut sequence.
size_t Utf8SequenceLength(std::string_view text, size_t pos);

// The first position from `pos` on that is not a JSON blank (inline: a parse calls it before
// and after every token).
inline size_t SkipJsonBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '\r'))
        ++pos;
    return pos;
}

}  // namespace engine
