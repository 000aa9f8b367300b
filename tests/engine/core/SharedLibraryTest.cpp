#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/SharedLibrary.h"
#include "engine/services/Curl.h"
#include "engine/video/Ffmpeg.h"

using namespace engine;

TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorThatNamesIt) {
    std::string error;
    SharedLibrary missing;
    EXPECT_FALSE(missing.Open("libfruitslice-no-such-library.so.1", error));
    EXPECT_NE(error.find("libfruitslice-no-such-library.so.1"), std::string::npos) << error;

    SharedLibrary c;
    ASSERT_TRUE(c.Open("libc.so.6", error)) << error;
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.Bind("strlen", length, error)) << error;
    EXPECT_EQ(length("slice"), 5u);
    void (*nothing)() = nullptr;
    EXPECT_FALSE(c.Bind("fruitslice_no_such_function", nothing, error));
    EXPECT_EQ(nothing, nullptr);
    EXPECT_NE(error.find("fruitslice_no_such_function"), std::string::npos) << error;
}

TEST(SharedLibrary, TheVideoAndNetworkLibrariesLoadOnFirstUse) {
    std::string error;
    const Ffmpeg* ffmpeg = LoadFfmpeg(error);
    ASSERT_NE(ffmpeg, nullptr) << error;
    EXPECT_EQ(LoadFfmpeg(error), ffmpeg);  // once a run
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    EXPECT_EQ(ffmpeg->av_strerror(AVERROR(ENOMEM), text, sizeof text), 0);
    EXPECT_GT(std::strlen(text), 0u);

    const Curl* curl = LoadCurl(error);
    ASSERT_NE(curl, nullptr) << error;
    EXPECT_EQ(LoadCurl(error), curl);
    EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
}
