/*
 * Checks how rects are placed and scaled in canvas space, along with the range of image fills and
 * the splitting of coloured text. The layout tests build a bare canvas, hang rects on it through
 * one helper and compare the computed canvas rectangle with hand-worked numbers. Canvas space has
 * its origin at the bottom left with y up, and its size follows from the screen size held in
 * Input. That size is global, so the fixture sets it to 1920x1080 before and after a test. The
 * fill and markup tests need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Compares within a thousandth of a pixel, because the positions go through float transforms and
// back.
void ExpectVec(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

struct Layout : ::testing::Test {
    TestWorld tw;
    Entity* canvas = nullptr;

    Layout() { Input::SetScreenSize(1920, 1080); }
    // One test leaves the screen at 1080x1080; resetting here keeps that from reaching tests
    // outside this fixture.
    ~Layout() override { Input::SetScreenSize(1920, 1080); }

    void Build() {
        tw.LoadCodeScene("S", [this](World& w) {
            canvas = &w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
        });
    }
    // Makes a rect under parent, which may be null for one outside a canvas. The anchored position
    // is measured from the anchors to the pivot, so both are set before it.
    UiRect& Rect(Entity* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 anchored) {
        auto& e = tw->CreateEntity("R", parent);
        auto& r = e.AddComponent<UiRect>();
        r.anchorMin = aMin, r.anchorMax = aMax, r.pivot = pivot, r.sizeDelta = size;
        r.SetAnchoredPosition(anchored);
        return r;
    }
};

TEST_F(Layout, AnchorsPivotAndStretchPlaceRectsInCanvasSpace) {
    Build();
    // The size is the anchor span times the parent size plus sizeDelta, and the pivot sits at the
    // anchor point plus the anchored position. For the last case the width is 1920 - 80 = 1840,
    // and centring it on x = 960 puts the left edge at 960 - 920 = 40. For the top-right case the
    // left edge is 1920 - 20 - 120 = 1780.
    struct Case {
        Vec2 aMin, aMax, pivot, size, anchored;
        Vec2 wantMin, wantSize;
    } cases[] = {
        // centred 100x50 box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {910, 515}, {100, 50}},
        // top-right corner, pivot at its own top-right, 20 px in
        {{1, 1}, {1, 1}, {1, 1}, {120, 120}, {-20, -20}, {1780, 940}, {120, 120}},
        // bottom-left corner, pivot bottom-left
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {5, 6}, {5, 6}, {10, 20}},
        // stretched over the whole canvas
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
        // stretched horizontally with 40 px margins, 200 high at the bottom
        {{0, 0}, {1, 0}, {0.5f, 0}, {-80, 200}, {0, 0}, {40, 0}, {1840, 200}},
    };
    for (auto& c : cases) {
        auto& r = Rect(canvas, c.aMin, c.aMax, c.pivot, c.size, c.anchored);
        Vec2 mn, sz;
        r.CanvasRect(mn, sz);
        ExpectVec(mn, c.wantMin);
        ExpectVec(sz, c.wantSize);
        // Reading the anchored position back must give what was set, so the conversion to a
        // transform position loses nothing.
        ExpectVec(r.AnchoredPosition(), c.anchored);
    }
}

TEST_F(Layout, NestedRectsAndWorldMovesAgreeWithAnchoredPosition) {
    Build();
    auto& panel = Rect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-200, -100}, {0, 0});  // 1720x980
    // Anchor and pivot are both top left. The panel spans x 100 to 1820 and y 50 to 1030, so the
    // child's left edge is 100 + 10 = 110 and its top is 1030 - 10 = 1020.
    auto& child = Rect(&panel.GetEntity(), {0, 1}, {0, 1}, {0, 1}, {100, 100}, {10, -10});
    Vec2 mn, sz;
    child.CanvasRect(mn, sz);
    ExpectVec(mn, {110, 1080 - 50 - 10 - 100});
    // A world move of +500 is 500 reference pixels, and shows in the anchored position.
    Vec3 p = child.GetTransform().Position();
    child.GetTransform().SetPosition(p + Vec3(500, 0, 0));
    ExpectVec(child.AnchoredPosition(), {510, -10});
    // Scaled parents scale the drawn rect but not the anchored position.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale on the panel halves the 100x100 child as drawn, while the anchored position stays
    // in the parent's own units.
    child.CanvasRect(mn, sz);
    ExpectVec(sz, {50, 50});
    ExpectVec(child.AnchoredPosition(), {510, -10});
    EXPECT_TRUE(child.ContainsCanvasPoint(mn + sz * 0.5f));
    // One pixel beyond the lower left corner is already outside.
    EXPECT_FALSE(child.ContainsCanvasPoint(mn - Vec2(1, 1)));
}

TEST_F(Layout, CanvasScalesWithTheScreenAndKeepsAnchoredLayout) {
    // The scale is the smaller of width/1920 and height/1080, and the canvas is the screen divided
    // by it. For 1024x768 that is 1024/1920 = 0.5333, giving 1920x1440; for 2560x1080 the height
    // decides, so the scale is 1 and the canvas grows wider.
    struct Case {
        int w, h;
        float scale;
        Vec2 canvasSize;
    } cases[] = {{1920, 1080, 1, {1920, 1080}},
                 {1280, 720, 2.0f / 3.0f, {1920, 1080}},
                 {1080, 1080, 0.5625f, {1920, 1920}},
                 {1024, 768, 0.5333f, {1920, 1440}},
                 {2560, 1080, 1, {2560, 1080}}};
    for (auto& c : cases) {
        EXPECT_NEAR(Canvas::ScaleFactorFor({float(c.w), float(c.h)}), c.scale, 1e-4f) << c.w << "x" << c.h;
        ExpectVec(Canvas::CanvasSizeFor({float(c.w), float(c.h)}), c.canvasSize);
    }

    Build();
    auto& corner = Rect(canvas, {1, 1}, {1, 1}, {1, 1}, {120, 120}, {-20, -20});
    Input::SetScreenSize(1080, 1080);
    // No frame is stepped after the screen change, so the canvas has to be laid out by hand before
    // the rect is read.
    canvas->GetComponent<Canvas>()->Relayout();
    Vec2 mn, sz;
    corner.CanvasRect(mn, sz);
    // Still 20 px from the top-right corner of the (now square) canvas.
    ExpectVec(mn + sz, {1900, 1900});
    ExpectVec(corner.AnchoredPosition(), {-20, -20});
    // Canvas points map to the screen by the scale factor, and back.
    ExpectVec(Canvas::CanvasToScreen({1920, 1920}), {1080, 1080});
    // The scale at this screen size is 0.5625, and 540 / 0.5625 = 960, 270 / 0.5625 = 480.
    ExpectVec(Canvas::ScreenToCanvas({540, 270}), {960, 480});
}

TEST_F(Layout, AGroupMadeInAWorldWithoutInterfacePlacesItsEntriesInItsFirstFrame) {
    tw.LoadCodeScene("S", [](World& w) { w.CreateEntity("Ground"); });
    tw.Step(3);  // frames with nothing to lay out
    auto& list = Rect(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 400}, {0, 0});
    list.GetEntity().AddComponent<LayoutGroup>().spacing = 10;
    auto& first = Rect(&list.GetEntity(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
    auto& second = Rect(&list.GetEntity(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
    tw.Step();
    // Both entries start at the same spot, so without a layout pass the gap would be 0. The
    // centres end up half of 50, the spacing of 10 and another half of 50 apart, with the first
    // entry on top. Local positions are used because there is no canvas.
    const float gap = first.GetTransform().LocalPosition().y - second.GetTransform().LocalPosition().y;
    EXPECT_NEAR(gap, 50 + 10, 1e-3f);
}

TEST(ImageFill, FillAmountStaysInRange) {
    Image img;
    // NaN needs its own case: it compares false with both bounds, so an ordinary clamp could let
    // it through. It must read as empty.
    for (auto [in, want] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.FillAmount(), want);
        // The field can be written without the setter, so the getter has to limit the value as
        // well.
        img.fillAmount = in;  // straight from scene data
        EXPECT_EQ(img.FillAmount(), want);
    }
}

TEST(TextMarkup, SplitsColourRunsAndShowsBrokenTagsAsWritten) {
    const Color base = Color::White();
    auto runs = Text::ParseMarkup("watch <color=red>3x</color> now", base);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "watch ");
    EXPECT_EQ(runs[1].text, "3x");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].text, " now");

    // Closing the inner tag brings back the outer colour. Blue has full alpha and doesn't take
    // over the outer 0x80, which is 128/255. No empty run is made for the nothing before the first
    // tag.
    runs = Text::ParseMarkup("<color=#00FF0080>a<color=blue>b</color>c</color>", base);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[2].color, runs[0].color);

    // Broken, unknown and unsupported tags all stay in the text. Each input must come back as one
    // unsplit run in the base colour, including the one with a multi-byte character.
    struct Case {
        const char* in;
    } literal[] = {{"<color=red>never closed"},
                   {"stray</color> close"},
                   {"<color=nosuch>x</color>"},
                   {"a < b and <b>bold</b>"},
                   {"é <color=#12>x</color>"}};
    for (auto& c : literal) {
        runs = Text::ParseMarkup(c.in, base);
        ASSERT_EQ(runs.size(), 1u) << c.in;
        EXPECT_EQ(runs[0].text, c.in);
        EXPECT_EQ(runs[0].color, base);
    }
    // Only the unpaired tag is literal; the pair inside still colours.
    runs = Text::ParseMarkup("<color=red>x<color=blue>y</color>", base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<color=red>x");
    EXPECT_EQ(runs[1].text, "y");
}

}  // namespace
