/*
 * Runs a table of paths and limits through ReadFileBounded and checks that a file within its limit
 * comes back whole, while the others give an empty text and a reason.
 */
#include "engine/core/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestWorld.h"

using namespace engine;

// Whole files are read up to a limit: endless and oversized ones are refused, not read on.
TEST(FileIO, ReadsAreBoundedAndSayWhyTheyFailed) {
    testing_support::TestWorld tw;
    const std::string dir = tw.DataDir();
    { std::ofstream(dir + "/small.txt") << "0123456789"; }
    std::filesystem::create_directories(dir + "/folder");
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. An absent path alone sets
    // missing; a folder fails without it.
    struct Case {
        std::string path;
        size_t limit;
        bool ok;
        bool missing;
        const char* error;
    } cases[] = {
        {dir + "/small.txt", 10, true, false, ""},
        {dir + "/small.txt", 9, false, false, "the file is larger than 9 bytes"},
        {"/dev/zero", 64u << 10, false, false, "the file is larger than 64 KB"},
        {"/dev/urandom", 1u << 20, false, false, "the file is larger than 1 MB"},
        {dir + "/none.txt", 10, false, true, "No such file or directory"},
        {dir + "/folder", 10, false, false, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileRead r = ReadFileBounded(c.path, c.limit);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.text, c.ok ? "0123456789" : "");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}
