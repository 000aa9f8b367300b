#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/JsonParse.h"

using engine::Json;
using engine::ParseJsonDocument;

namespace {

// The same document down to each number's kind, a double's sign and bits, and the order of
// each object's names ("==" holds 5 and 5.0 equal, and unsigned and signed 5).
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "") {
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure()
               << (at.empty() ? "/" : at) << ": " << what << ": " << a.dump() << " against " << b.dump();
    };
    if (a.type() != b.type()) return differ("another kind of value");
    if (a.is_number_float()) {
        if (std::bit_cast<uint64_t>(a.get<double>()) != std::bit_cast<uint64_t>(b.get<double>()))
            return differ("another double");
    } else if (a.is_object()) {
        if (a.size() != b.size()) return differ("another number of members");
        auto bi = b.items().begin();
        for (auto& [key, value] : a.items()) {
            if (key != bi.key()) return differ("another name or order");
            if (auto r = Same(value, bi.value(), at + "/" + key); !r) return r;
            ++bi;
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) return differ("another length");
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    } else if (a != b) {
        return differ("another value");
    }
    return ::testing::AssertionSuccess();
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Every JSON file the game ships is read into the document the library makes of it.
TEST(JsonParseTest, EveryContentFileGivesTheLibrarysDocument) {
    int files = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(FRUITSLICE_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = ReadWhole(entry.path());
        Json ours;
        ASSERT_TRUE(ParseJsonDocument(text, 100, ours)) << entry.path();
        EXPECT_TRUE(Same(ours, Json::parse(text))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 100);
}

// A text read here is the library's document; a text refused here is left to the library,
// which must then refuse it too or be the one to read it (it tells the fault).
TEST(JsonParseTest, ReadsWhatTheLibraryReadsAndLeavesTheRestToIt) {
    struct Case {
        const char* text;
        bool readHere;
    };
    const Case cases[] = {
        // numbers: unsigned without a sign, signed with one, a double with a fraction or exponent
        {"0", true},
        {"-0", true},
        {"7", true},
        {"-7", true},
        {"-0.0", true},
        {"1.5", true},
        {"-1.5e-3", true},
        {"1E2", true},
        {"2e+2", true},
        {"0.1", true},
        {"1e308", true},
        {"18446744073709551615", true},
        {"-9223372036854775808", true},
        {"18446744073709551616", false},  // the library makes a double of these
        {"-9223372036854775809", false},
        {"1e400", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        // texts
        {R"("")", true},
        {R"("Pomme")", true},
        {R"("a\"b\\c\/d\b\f\n\r\t")", true},
        {"\"d\xC3\xA9j\xC3\xA0 \xF0\x9F\x8D\x8E\"", true},
        {R"("\u00e9")", false},
        {R"("\x")", false},
        {"\"a\x01\"", false},
        {"\"open", false},
        {"\"\xC3\x28\"", false},
        {"\"\xC0\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xE2\x82\"", false},
        // words, lists, objects and blanks
        {"true", true},
        {"false", true},
        {"null", true},
        {"nul", false},
        {"True", false},
        {"[]", true},
        {"{}", true},
        {" \t\r\n[ 1 , [ ] , { } ]\n", true},
        {R"({"b": 1, "a": [true, null, {"c": "d"}], "e": {}})", true},
        {R"({"a": 1, "b": 2, "a": {"c": 3}})", true},  // first place, last value
        {"[1,]", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {R"({"a": 1,})", false},
        {"{1: 2}", false},
        {"[", false},
        {"]", false},
        {"1 2", false},
        {"", false},
        {"  ", false},
        {"\xEF\xBB\xBF{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json ours;
        const bool read = ParseJsonDocument(c.text, 100, ours);
        EXPECT_EQ(read, c.readHere);
        if (!read) continue;
        Json theirs;
        ASSERT_NO_THROW(theirs = Json::parse(c.text));
        EXPECT_TRUE(Same(ours, theirs));
    }
}

TEST(JsonParseTest, NestingUpToTheLimitIsReadAndDeeperIsLeftToTheLibrary) {
    Json out;
    EXPECT_TRUE(ParseJsonDocument(R"([[{"a": [1]}]])", 4, out));
    EXPECT_TRUE(Same(out, Json::parse(R"([[{"a": [1]}]])")));
    EXPECT_FALSE(ParseJsonDocument(R"([[{"a": [[1]]}]])", 4, out));
    EXPECT_FALSE(ParseJsonDocument(std::string(100000, '['), 100, out));
}
