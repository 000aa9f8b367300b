/*
 * Checks JSON in one pass with an explicit stack instead of recursion. Value reads a scalar, or
 * opens lists and objects until it meets one, pushing a Frame for each; Run then takes commas and
 * closing brackets until another value is due or the stack is empty. All steps share the position
 * p_ and leave it just past what they accepted. A step that fails records the reason, place and
 * path through Fail, and its false return ends the scan.
 */
#include "engine/core/JsonScan.h"

#include <cstdint>
#include <vector>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// `p` must be inside the text, since the first byte is read unchecked.
size_t Utf8SequenceLength(std::string_view t, size_t p) {
    const auto c = static_cast<unsigned char>(t[p]);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is refused here, before the loop reads its later
    // bytes.
    if (p + n > t.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto d = static_cast<unsigned char>(t[p + i]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d & 0x3F);
    }
    // Smallest code point that needs each length, indexed by n. C0 80 decodes to 0, below 0x80, so
    // it is refused as overlong; ED A0 80 decodes to 0xD800, a surrogate.
    static constexpr uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

namespace {

class Scanner {
  public:
    Scanner(std::string_view text, size_t pos, int maxDepth) : t_(text), p_(pos), maxDepth_(maxDepth) {}

    // Moves result_ out on return, so a Scanner serves for one run.
    JsonScan Run() {
        for (;;) {
            if (!Value()) return std::move(result_);
            // After a value: the next member or element, or the end of the enclosing ones.
            for (;;) {
                // The outermost value is complete. What follows it is not looked at: "1 x" gives
                // ok with end 1.
                if (stack_.empty()) {
                    result_.ok = true;
                    result_.end = p_;
                    return std::move(result_);
                }
                p_ = SkipJsonBlanks(t_, p_);
                Frame& top = stack_.back();
                // A comma commits to another value, so "[1,]" fails in Value at the ']', with path
                // "/1" because the index has already moved on.
                if (At(',')) {
                    ++p_;
                    ++top.index;
                    if (top.object && !MemberName()) return std::move(result_);
                    break;
                }
                if (At(top.object ? '}' : ']')) {
                    ++p_;
                    // The closed list or object is itself a value of the one around it, so the
                    // inner loop goes on with the frame below.
                    stack_.pop_back();
                    continue;
                }
                Fail(top.object ? "a ',' or '}' is expected" : "a ',' or ']' is expected");
                return std::move(result_);
            }
        }
    }

  private:
    // An open list or object. Path uses `key` for an object and `index` for a list.
    struct Frame {
        bool object;
        size_t index = 0;
        std::string key;
    };

    bool At(char c) const { return p_ < t_.size() && t_[p_] == c; }

    // Returns false so that callers can fail in one statement. The path comes from the open
    // frames, so call it before popping any.
    bool Fail(const std::string& why) {
        result_.ok = false;
        result_.error = why;
        result_.end = p_;
        result_.path = Path();
        return false;
    }

    // "/a/0/b"; a long path keeps its first and last steps.
    std::string Path() const {
        auto step = [&](size_t i) {
            const Frame& f = stack_[i];
            return "/" + (f.object ? f.key : std::to_string(f.index));
        };
        constexpr size_t Shown = 6;
        std::string path;
        // Up to 12 steps are shown whole; 15 become the first 6, "/...(3 more)..." and the last 6.
        if (stack_.size() <= 2 * Shown) {
            for (size_t i = 0; i < stack_.size(); ++i) path += step(i);
            return path;
        }
        for (size_t i = 0; i < Shown; ++i) path += step(i);
        path += "/...(" + std::to_string(stack_.size() - 2 * Shown) + " more)...";
        for (size_t i = stack_.size() - Shown; i < stack_.size(); ++i) path += step(i);
        return path;
    }

    // A member name and its colon; the name is kept for the path.
    bool MemberName() {
        p_ = SkipJsonBlanks(t_, p_);
        if (!At('"')) return Fail("a member name is expected");
        const size_t start = p_ + 1;
        if (!String()) return false;
        // p_ is past the closing quote here: for "ab" with its quotes at position 0, start is 1
        // and p_ is 4, giving length 2. Escapes in the name stay as written.
        stack_.back().key = std::string(t_.substr(start, p_ - 1 - start));
        p_ = SkipJsonBlanks(t_, p_);
        if (!At(':')) return Fail("a ':' is expected");
        ++p_;
        return true;
    }

    // One value; a list or object is opened and its first member or element is next.
    bool Value() {
        for (;;) {
            p_ = SkipJsonBlanks(t_, p_);
            if (p_ >= t_.size()) return Fail("a value is missing");
            const char c = t_[p_];
            if (c != '{' && c != '[') break;
            // Tested before the push, so exactly maxDepth_ levels fit. With a limit of 2, "[[["
            // fails at position 2 with path "/0/0".
            if (static_cast<int>(stack_.size()) >= maxDepth_) {
                result_.tooDeep = true;
                return Fail("lists and objects are nested deeper than " + std::to_string(maxDepth_));
            }
            ++p_;
            stack_.push_back(Frame{c == '{', 0, {}});
            p_ = SkipJsonBlanks(t_, p_);
            // An empty list or object ends here, because going round again would demand a value.
            if (At(c == '{' ? '}' : ']')) {
                ++p_;
                stack_.pop_back();
                return true;
            }
            if (c == '{' && !MemberName()) return false;
        }
        const char c = t_[p_];
        if (c == '"') return String();
        if (c == '-' || IsDigit(c)) return Number();
        // Only the word itself is taken; in "[truex]" the x is then refused by Run, which expects
        // ',' or ']'.
        for (std::string_view word : {"true", "false", "null"})
            if (t_.substr(p_, word.size()) == word) {
                p_ += word.size();
                return true;
            }
        return Fail(std::string("unexpected character '") + c + "'");
    }

    // Expects p_ on the opening quote. The text is checked but not decoded.
    bool String() {
        ++p_;
        for (;;) {
            if (p_ >= t_.size()) return Fail("a text is not closed");
            const char c = t_[p_];
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (p_ + 1 >= t_.size()) return Fail("a text is not closed");
                const char e = t_[p_ + 1];
                if (e == 'u') {
                    for (size_t i = 2; i < 6; ++i)
                        if (p_ + i >= t_.size() || !IsHex(t_[p_ + i])) return Fail("a bad \\u escape");
                    p_ += 6;
                } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
                    p_ += 2;
                } else {
                    return Fail("a bad escape in a text");
                }
                continue;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and pass
            // for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a text");
            size_t n = Utf8SequenceLength(t_, p_);
            // Steps over one byte only, so a cut sequence just before the closing quote can't
            // swallow the quote.
            if (n == 0) {
                result_.badUtf8 = true;
                n = 1;
            }
            p_ += n;
        }
    }

    bool Number() {
        const size_t start = p_;
        if (At('-')) ++p_;
        // Nothing but '.', 'e' or 'E' continues a number after a leading 0, so "[01]" fails in Run
        // at the 1.
        if (At('0')) {
            ++p_;
        } else if (p_ < t_.size() && IsDigit(t_[p_])) {
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        } else {
            // Points the error at the start of the number, not after its '-'.
            p_ = start;
            return Fail("a bad number");
        }
        auto digits = [&] {
            const size_t from = p_;
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
            return p_ > from;
        };
        // A point or an exponent needs at least one digit after it: "1." and "1e+" are refused.
        if (At('.')) {
            ++p_;
            if (!digits()) return Fail("a bad number");
        }
        if (At('e') || At('E')) {
            ++p_;
            if (At('+') || At('-')) ++p_;
            if (!digits()) return Fail("a bad number");
        }
        return true;
    }

    std::string_view t_;
    size_t p_;
    int maxDepth_;
    // The open lists and objects, outermost first.
    std::vector<Frame> stack_;
    JsonScan result_;
};

}  // namespace

// A `pos` at or past the end gives "a value is missing"; a `maxDepth` of 0 accepts only scalars.
JsonScan ScanJsonValue(std::string_view text, size_t pos, int maxDepth) {
    return Scanner(text, pos, maxDepth).Run();
}

}  // namespace engine
