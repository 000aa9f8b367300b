/*
 * Opens real libraries at run time and checks both outcomes: a function that can be called, or a
 * null pointer and an error naming what is absent. The loaders for the media and network libraries
 * hand out the same table on a second call, and EarlyLibraries runs registered functions on
 * another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/audio/SdlMixer.h"
#include "engine/core/SharedLibrary.h"
#include "engine/render/SdlImage.h"
#include "engine/render/SdlTtf.h"
#include "engine/services/Curl.h"
#include "engine/video/Ffmpeg.h"

using namespace engine;

TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorThatNamesIt) {
    SharedLibrary missing("libfruitslice-no-such-library.so.1");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("libfruitslice-no-such-library.so.1"), std::string::npos)
        << missing.Error();
    // Starts as a made-up non-null value, so the null seen afterwards must have been written by
    // Bind.
    void (*nothing)() = reinterpret_cast<void (*)()>(1);
    missing.Bind("strlen", nothing);
    EXPECT_EQ(nothing, nullptr);

    SharedLibrary c("libc.so.6");
    ASSERT_TRUE(c.Ok()) << c.Error();
    size_t (*length)(const char*) = nullptr;
    c.Bind("strlen", length);
    ASSERT_TRUE(c.Ok()) << c.Error();
    EXPECT_EQ(length("slice"), 5u);
    c.Bind("fruitslice_no_such_function", nothing);
    c.Bind("fruitslice_another_missing_function", nothing);
    EXPECT_EQ(nothing, nullptr);
    // One failed Bind makes an opened library not Ok, so a single check after a row of Binds
    // covers them all.
    EXPECT_FALSE(c.Ok());
    // The first missing function is the one named.
    EXPECT_NE(c.Error().find("fruitslice_no_such_function"), std::string::npos) << c.Error();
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

TEST(SharedLibrary, SdlsSoundPictureAndFontLibrariesLoadOnFirstUse) {
    std::string error;
    const SdlMixer* mixer = LoadSdlMixer(error);
    ASSERT_NE(mixer, nullptr) << error;
    EXPECT_EQ(LoadSdlMixer(error), mixer);
    const SdlImage* image = LoadSdlImage(error);
    ASSERT_NE(image, nullptr) << error;
    // The null comes from calling through the table, so this also shows that the bound pointer can
    // be used.
    EXPECT_EQ(image->Load("/nonexistent/fruitslice.png"), nullptr);
    const SdlTtf* ttf = LoadSdlTtf(error);
    ASSERT_NE(ttf, nullptr) << error;
    EXPECT_EQ(ttf->OpenFont("/nonexistent/fruitslice.ttf", 12), nullptr);
}

namespace {
// Atomic because the registered function writes them on another thread while the test reads them
// on its own.
std::atomic<int> g_earlyLoads{0};
std::atomic<std::thread::id> g_earlyThread;
}  // namespace

TEST(SharedLibrary, EarlyLibrariesLoadOnAThreadOfTheirOwn) {
    RegisterEarlyLibrary([] {
        g_earlyThread = std::this_thread::get_id();
        ++g_earlyLoads;
    });
    { EarlyLibraries early; }  // waits for its thread
    EXPECT_EQ(g_earlyLoads, 1);
    EXPECT_NE(g_earlyThread.load(), std::this_thread::get_id());
}
