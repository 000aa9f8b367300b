/*
 * Stretches a small framed picture over a larger UI element and reads single pixels back to tell
 * whether its border kept its width. Framed makes the picture, DrawStretched builds a scene around
 * it, steps once and renders offscreen, and IsRed samples the result. Two more tests cover reading
 * a border from a settings file and parsing the --size option. The sampled positions hold for a
 * 1920x1080 screen, so that size is set before drawing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/App.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A 40x40 picture: a red frame 10 pixels wide around a green centre.
std::shared_ptr<Sprite> Framed() {
    std::vector<uint32_t> px(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            px[static_cast<size_t>(y * 40 + x)] = (x < 10 || x >= 30 || y < 10 || y >= 30) ? 0xFF0000FF : 0x00FF00FF;
    return Sprite::FromPixels(40, 40, px);
}

// Takes four bytes per pixel, red first and green second. Rows are stepped by pitch, which can be
// larger than the width times four.
bool IsRed(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return p[0] > 200 && p[1] < 50;
}

// Draws the picture stretched over a 400x200 element whose lower-left corner is at screen
// pixel (100, 880) (a 1920x1080 screen: one canvas unit is one pixel).
SDL_Surface* DrawStretched(TestWorld& tw, std::shared_ptr<Sprite> sprite, float fill = 1) {
    tw.LoadCodeScene("S", [&](World& w) {
        Entity& canvas = w.CreateEntity("Canvas");
        canvas.AddComponent<Canvas>();
        Entity& e = w.CreateEntity("Panel", &canvas);
        auto& r = e.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.sizeDelta = {400, 200};
        r.SetAnchoredPosition({100, 0});
        auto& img = e.AddComponent<Image>();
        img.sprite = std::move(sprite);
        img.fillMethod = FillMethod::Horizontal;
        img.SetFillAmount(fill);
    });
    tw.Step();
    return tw.world().GetModule<RenderModule>()->DrawOffscreen();
}

}  // namespace

TEST(NineSlice, ABorderKeepsItsSizeWhileTheCentreStretches) {
    Input::SetScreenSize(1920, 1080);
    TestWorld tw;
    auto plain = Framed();
    SDL_Surface* s = DrawStretched(tw, plain);
    ASSERT_NE(s, nullptr);
    // The element covers x 100 to 500, so column 115 is 15 pixels in, which at ten times is
    // picture column 1, inside the frame. Row 980 is half way down, so the top and bottom of the
    // frame play no part.
    EXPECT_TRUE(IsRed(s, 115, 980));  // stretched ten times: the frame is 100 pixels wide

    auto sliced = Framed();
    sliced->border = {10, 10, 10, 10};
    s = DrawStretched(tw, sliced);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(IsRed(s, 105, 980));    // left edge, at its own 10 pixels
    EXPECT_FALSE(IsRed(s, 115, 980));   // already the centre
    EXPECT_TRUE(IsRed(s, 495, 980));    // right edge
    EXPECT_TRUE(IsRed(s, 300, 1075));   // bottom edge
    EXPECT_TRUE(IsRed(s, 300, 885));    // top edge
    EXPECT_FALSE(IsRed(s, 300, 895));

    // Half filled: the cut centre, no right edge.
    s = DrawStretched(tw, sliced, 0.5f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(IsRed(s, 105, 980));
    // Half of 400 ends the fill at x 300. Column 295 would be red if the right edge were squeezed
    // in before the cut.
    EXPECT_FALSE(IsRed(s, 295, 980));
    const auto* past = static_cast<const uint8_t*>(s->pixels) + 980 * s->pitch + 305 * 4;
    EXPECT_LT(past[0] + past[1], 60);  // nothing drawn past the fill
}

TEST(NineSlice, TheBorderComesFromThePicturesSettings) {
    const auto dir = std::filesystem::temp_directory_path() / ("fruitslice-border-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string png = (dir / "p.png").string();
    ASSERT_EQ(SDL_SaveBMP(surface, png.c_str()), 0);  // SDL_image reads BMP content under any name
    SDL_FreeSurface(surface);
    struct Case {
        const char* settings;
        glm::vec4 border;
        bool error;
    };
    // Four different numbers show up any mix-up of the sides. Borders of 30 and 30 can't fit a
    // 40x20 picture along either axis, and three numbers don't make a border: both log one error,
    // and the sprite still loads with a zero border.
    for (const Case& c : {Case{R"({"border": [4, 3, 2, 1]})", {4, 3, 2, 1}, false},
                          Case{R"({"pixelsPerUnit": 50})", {0, 0, 0, 0}, false},
                          Case{R"({"border": [30, 0, 30, 0]})", {0, 0, 0, 0}, true},
                          Case{R"({"border": [1, 2, 3]})", {0, 0, 0, 0}, true}}) {
        TestWorld tw;
        // The settings lie beside the picture under its full name plus .json, here p.png.json. The
        // temporary stream closes at the end of the statement, so the file is complete before
        // LoadFile reads it.
        std::ofstream(png + ".json") << c.settings;
        std::string error;
        auto sprite = Sprite::LoadFile(png, error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->border, c.border) << c.settings;
        EXPECT_EQ(tw.ErrorCount(), c.error ? 1 : 0) << c.settings;
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, SizeSetsTheHeadlessScreen) {
    Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--size", "1024x768"}, o, help, error)) << error;
    EXPECT_EQ(o.screenWidth, 1024);
    EXPECT_EQ(o.screenHeight, 768);
    Options defaults;
    EXPECT_EQ(defaults.screenWidth, 1920);
    EXPECT_EQ(defaults.screenHeight, 1080);
    // 10x768 has the right form and is still refused, so the size has a lower limit too.
    for (const char* bad : {"1024", "x768", "1024x", "10x768", "1024.5x768", "-1024x768", "1024x768x2", "axb"}) {
        Options b;
        EXPECT_FALSE(ParseCommandLine({"--size", bad}, b, help, error)) << bad;
        EXPECT_NE(error.find("--size"), std::string::npos) << error;
    }
    EXPECT_NE(CommandLineHelp().find("--size WxH"), std::string::npos);
}
