/*
 * A recursive-descent parser that moves one cursor through the text and builds the document
 * directly. Value picks a reader by the next character, and the readers of objects and lists call
 * Value again for their contents. Each reader starts with the cursor on the first character of its
 * value and, on success, leaves it just past the last. A fault returns false through all callers
 * without restoring the cursor, the depth or the two stacks, so a Parser serves a single text.
 */
#include "engine/scene/JsonParse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonScan.h"

namespace engine {

namespace {

bool IsDigit(char c) {
    // Compared by hand because std::isdigit is undefined for negative values, which bytes of UTF-8
    // text can be where char is signed.
    return c >= '0' && c <= '9';
}

class Parser {
  public:
    // The text is viewed, not copied, and must outlive the parser.
    Parser(std::string_view text, int maxDepth) : t_(text), depthLeft_(maxDepth) {}

    bool Document(Json& out) {
        p_ = SkipJsonBlanks(t_, 0);
        if (!Value(out)) return false;
        // Anything left after the first value is a fault. This is also where 01 fails: the number
        // reader takes the 0 and stops before the 1.
        return SkipJsonBlanks(t_, p_) == t_.size();
    }

  private:
    bool At(char c) const { return p_ < t_.size() && t_[p_] == c; }
    void Blanks() { p_ = SkipJsonBlanks(t_, p_); }

    bool Value(Json& out) {
        if (p_ >= t_.size()) return false;
        switch (t_[p_]) {
            case '{':
                return Object(out);
            case '[':
                return List(out);
            case '"': {
                std::string s;
                if (!Text(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                return Word("true", out, Json(true));
            case 'f':
                return Word("false", out, Json(false));
            case 'n':
                return Word("null", out, Json());
            default:
                // Any other character must begin a number. The ] of [1,] ends up here after the
                // comma and is refused, being neither a minus sign nor a digit.
                return Number(out);
        }
    }

    bool Word(std::string_view word, Json& out, Json value) {
        // substr stops at the end of the text, so a cut-off "tru" compares unequal instead of
        // being read past its end.
        if (t_.substr(p_, word.size()) != word) return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    // Members are gathered on one stack shared by every open object, then moved into an
    // object of their number. A name given twice keeps its first place and its last value, as
    // the library's parser does.
    bool Object(Json& out) {
        // Counts open objects and lists together: with a maximum of 2, [[]] goes 2, 1, 0 and
        // passes, while [[[]]] reaches -1 and fails. The count goes back up when the object
        // closes.
        if (--depthLeft_ < 0) return false;
        ++p_;
        // Entries from `base` up belong to this object. In {"c":2,"a":{"b":1}} the outer base is 0
        // and c takes slot 0; the inner base is 1, so b takes slot 1, is moved out and frees it
        // for a.
        const size_t base = members_.size();
        Blanks();
        if (At('}')) {
            ++p_;
        } else {
            for (;;) {
                Blanks();
                if (!At('"')) return false;
                std::string name;
                if (!Text(name)) return false;
                Blanks();
                if (!At(':')) return false;
                ++p_;
                Blanks();
                // Read into a local, since nested objects push onto the same stack and may move
                // its storage.
                Json value;
                if (!Value(value)) return false;
                bool again = false;
                // The search starts at `base` so that an equal name in an enclosing object is left
                // alone.
                for (size_t i = base; i < members_.size() && !again; ++i)
                    if (members_[i].first == name) members_[i].second = std::move(value), again = true;
                if (!again) members_.emplace_back(std::move(name), std::move(value));
                Blanks();
                if (At(',')) {
                    ++p_;
                    continue;
                }
                if (!At('}')) return false;
                ++p_;
                break;
            }
        }
        out = Json(Json::value_t::object);
        // Appending straight to the underlying vector skips the search for an equal key that the
        // ordered object makes on insertion; the loop above has already merged duplicates.
        auto& object = *out.get_ptr<Json::object_t*>();
        object.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i)
            object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        // Drops the moved-out entries and leaves those of the enclosing objects in place.
        members_.resize(base);
        ++depthLeft_;
        return true;
    }

    bool List(Json& out) {
        if (--depthLeft_ < 0) return false;
        ++p_;
        // The same scheme as for members, on a stack of its own.
        const size_t base = elements_.size();
        Blanks();
        if (At(']')) {
            ++p_;
        } else {
            for (;;) {
                Blanks();
                Json value;
                if (!Value(value)) return false;
                elements_.push_back(std::move(value));
                Blanks();
                if (At(',')) {
                    ++p_;
                    continue;
                }
                if (!At(']')) return false;
                ++p_;
                break;
            }
        }
        out = Json(Json::value_t::array);
        auto& list = *out.get_ptr<Json::array_t*>();
        list.reserve(elements_.size() - base);
        for (size_t i = base; i < elements_.size(); ++i) list.push_back(std::move(elements_[i]));
        elements_.resize(base);
        ++depthLeft_;
        return true;
    }

    // A text, with its simple escapes; well-formed UTF-8 only, no control characters.
    bool Text(std::string& out) {
        ++p_;
        for (;;) {
            // Plain characters are copied a whole run at a time, up to the next quote, escape or
            // fault.
            const size_t run = p_;
            while (p_ < t_.size()) {
                const auto c = static_cast<unsigned char>(t_[p_]);
                if (c < 0x20 || c == '"' || c == '\\') break;
                if (c < 0x80) {
                    ++p_;
                    continue;
                }
                // A multi-byte character is stepped over whole; a length of 0 marks a malformed
                // one.
                const size_t n = Utf8SequenceLength(t_, p_);
                if (n == 0) return false;
                p_ += n;
            }
            out.append(t_.data() + run, p_ - run);
            if (p_ >= t_.size()) return false;
            const char c = t_[p_];
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c != '\\' || p_ + 1 >= t_.size()) return false;  // a control character, or a backslash at the end
            // \u is left to the library; anything else after a backslash is a fault.
            constexpr std::string_view escapes = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
            // The two strings run in parallel: n is at index 5 of the first, and index 5 of the
            // second is the line feed.
            const size_t k = escapes.find(t_[p_ + 1]);
            if (k == std::string_view::npos) return false;
            out.push_back(meanings[k]);
            p_ += 2;
        }
    }

    // The library keeps an integer without a sign as unsigned and one with a sign as signed,
    // and anything with a fraction or an exponent as a double.
    bool Number(Json& out) {
        const size_t start = p_;
        const bool negative = At('-');
        if (negative) ++p_;
        if (At('0')) {
            ++p_;
        } else if (p_ < t_.size() && IsDigit(t_[p_])) {
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        } else {
            return false;
        }
        auto digits = [&] {
            // Needs at least one digit, which refuses 1. and 1e as JSON demands.
            const size_t from = p_;
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
            return p_ > from;
        };
        bool fraction = false;
        if (At('.')) {
            ++p_;
            fraction = true;
            if (!digits()) return false;
        }
        if (At('e') || At('E')) {
            ++p_;
            fraction = true;
            if (At('+') || At('-')) ++p_;
            if (!digits()) return false;
        }
        const char* first = t_.data() + start;
        const char* last = t_.data() + p_;
        if (fraction) {
            double d = 0;
            // from_chars ignores the locale, so the decimal point is a dot everywhere. 1e400 comes
            // back as out of range and is refused.
            auto [end, ec] = std::from_chars(first, last, d);
            if (ec != std::errc() || end != last || !std::isfinite(d)) return false;
            out = d;
        } else if (negative) {
            // The sign alone decides the stored type: -5 is signed and 5 unsigned, a difference
            // that the integer codecs test for.
            int64_t i = 0;
            auto [end, ec] = std::from_chars(first, last, i);
            if (ec != std::errc() || end != last) return false;
            out = static_cast<Json::number_integer_t>(i);
        } else {
            uint64_t u = 0;
            auto [end, ec] = std::from_chars(first, last, u);
            if (ec != std::errc() || end != last) return false;
            out = static_cast<Json::number_unsigned_t>(u);
        }
        return true;
    }

    std::string_view t_;
    size_t p_ = 0;
    int depthLeft_;
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> elements_;
};

}  // namespace

bool ParseJsonDocument(std::string_view text, int maxDepth, Json& out) {
    return Parser(text, maxDepth).Document(out);
}

}  // namespace engine
