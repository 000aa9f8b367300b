/*
 * Checks the picture-fitting and random-value helpers of Extension against real UI components in a
 * TestWorld. A fit reads the current sizeDelta as its box, keeps the side that matches the
 * picture's longer one, derives the other from the picture's ratio and writes the result back, so
 * the box is both input and output. Without a picture it logs an error and leaves the box alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/Extension.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Vec2;
using testing_support::TestWorld;

namespace {

std::shared_ptr<engine::Sprite> Picture(int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = w;
    s->height = h;
    return s;
}

}  // namespace

TEST(ExtensionTest, TheBoxFollowsThePicturesLongerSide) {
    struct Case {
        Vec2 box;
        int w, h;
        Vec2 after;
    };
    // Width leads for 400x100: 200 stays and the height becomes 200 * 100 / 400 = 50. In the last
    // row 100 * 200 / 300 gives 66.67, more than the old height of 50.
    const Case cases[] = {
        {{200, 100}, 400, 100, {200, 50}},
        {{200, 100}, 50, 100, {50, 100}},
        {{200, 100}, 64, 64, {100, 100}},          // square: the box keeps its height
        {{100, 50}, 300, 200, {100, 66.666667f}},  // not clamped to the old box
    };
    TestWorld tw;
    auto& image = tw->CreateEntity("Avatar").AddComponent<engine::Image>();
    auto& rect = image.GetEntity().AddComponent<engine::UiRect>();
    for (const Case& c : cases) {
        rect.sizeDelta = c.box;
        Extension::ResizeWhileMaintainAspectRatio(image, Picture(c.w, c.h));
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, c.after.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, c.after.y) << c.w << "x" << c.h;
    }
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST(ExtensionTest, EachFitStartsFromWhatThePreviousOneLeft) {
    TestWorld tw;
    auto& rect = tw->CreateEntity("Box").AddComponent<engine::UiRect>();
    rect.sizeDelta = {100, 100};
    Extension::ResizeWhileMaintainAspectRatio(rect, Picture(200, 100));
    EXPECT_EQ(rect.sizeDelta, Vec2(100, 50));
    // The tall picture keeps the height of 50 left by the first fit, so the width is 50 * 100 /
    // 200 = 25; a fit into the first box would give 50.
    Extension::ResizeWhileMaintainAspectRatio(rect, Picture(100, 200));
    EXPECT_EQ(rect.sizeDelta, Vec2(25, 50));
}

TEST(ExtensionTest, AMissingPictureIsLoggedOncePerCallAndChangesNothing) {
    TestWorld tw;
    auto& rect = tw->CreateEntity("Box").AddComponent<engine::UiRect>();
    rect.sizeDelta = {120, 80};
    Extension::ResizeWhileMaintainAspectRatio(rect, nullptr);
    Extension::ResizeWhileMaintainAspectRatio(rect, nullptr);
    EXPECT_EQ(rect.sizeDelta, Vec2(120, 80));
    EXPECT_EQ(tw.ErrorCount(), 2);
    EXPECT_TRUE(tw.Logged("You forgot to add a sprite to the item."));
}

TEST(ExtensionTest, RandomValuesLieBetweenTheEnds) {
    TestWorld tw;
    for (int i = 0; i < 200; ++i) {
        // The larger end is passed first here, so the pair need not be sorted.
        float v = Extension::GetRandomValue({3, -2});
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
    }
    EXPECT_EQ(Extension::GetRandomValue({1.5f, 1.5f}), 1.5f);
}
