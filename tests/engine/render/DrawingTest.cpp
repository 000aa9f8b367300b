/*
 * Draws small scenes offscreen and compares single pixels, or counts of pixels, with positions
 * worked out by hand; further tests cover loading picture files and laying out text. The `Drawing`
 * fixture owns a world and builds a scene with a camera and a canvas, to which each test adds its
 * pictures, texts or lines. Tests then change fields directly and draw again without stepping, so
 * what they see comes from the drawing itself. The picture tests write their own PNG files under
 * the world's data directory, and some point the global content directory there and put it back at
 * the end.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The channels are `int`, so that `Near` can subtract them and get negative differences. Alpha is
// left out.
struct Rgb {
    int r, g, b;
};

// The surface must have four bytes a pixel in R, G, B, A order, and the point must lie inside it,
// as neither is checked. Rows are stepped by `pitch`, since a row may be longer than its pixels.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};  // RGBA32
}

// The tolerance holds for each channel by itself and is inclusive: with 8, a red of 247 still
// matches 255, while 246 doesn't.
bool Near(Rgb got, Rgb want, int tolerance = 8) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string Show(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

// The colour is written 0xRRGGBBAA, so 0xFF0000FF is opaque red. At the default size and scale 1
// the sprite is one world unit wide, which is 108 pixels on screen.
std::shared_ptr<Sprite> Solid(uint32_t rgba, int w = 100, int h = 100) {
    return Sprite::FromPixels(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), rgba));
}

// A 1920x1080 screen, a main camera of size 5 (108 pixels per world unit) on black, and a canvas.
struct Drawing : ::testing::Test {
    std::unique_ptr<TestWorld> tw;
    // Belongs to the world. Null until `Build` runs, and pointed at the new canvas by each later
    // `Build`.
    Entity* canvas = nullptr;

    explicit Drawing(Options options = {}) {
        // The size is set before the world is made, which is why `tw` is a pointer filled here and
        // not a plain member.
        Input::SetScreenSize(1920, 1080);
        tw = std::make_unique<TestWorld>(std::move(options));
    }
    ~Drawing() override { Input::SetScreenSize(1920, 1080); }

    // `more` runs inside the scene's load, after the camera and canvas exist, so it can call
    // `Element` with the canvas as parent. It is called before `Build` returns, so lambdas may
    // capture the caller's locals by reference.
    void Build(const std::function<void(World&)>& more) {
        tw->LoadCodeScene("S", [&](World& w) {
            Entity& cam = w.CreateEntity("Main Camera");
            cam.SetTag("MainCamera");
            cam.GetTransform().SetPosition({0, 0, -10});
            auto& c = cam.AddComponent<Camera>();
            c.orthographicSize = 5;
            c.backgroundColor = Color::Black();
            canvas = &w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
            more(w);
        });
        // One frame runs before anything is drawn.
        tw->Step();
    }
    // A 100x100 world picture at the origin whose pixel (x, y from the top) is `paint(x, y)`.
    SpriteRenderer& PaintedPicture(const std::function<uint32_t(int, int)>& paint) {
        // Row by row from the top, so pixel (x, y) is at y * 100 + x; (3, 2) is at 203.
        std::vector<uint32_t> px(100 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) px[y * 100 + x] = paint(x, y);
        SpriteRenderer* s = nullptr;
        Build([&](World& w) {
            // The transparent sprite made here is only a filler, replaced by the painted one on
            // the next line.
            s = &WorldPicture(w, 0, {0, 0, 0});
            s->sprite = Sprite::FromPixels(100, 100, px);
        });
        return *s;
    }
    // `scale` is also the width in world units: 2 gives a square of 2 * 108 = 216 pixels.
    SpriteRenderer& WorldPicture(World& w, uint32_t rgba, Vec3 at, float scale = 1) {
        Entity& e = w.CreateEntity("Picture");
        e.GetTransform().SetPosition(at);
        e.GetTransform().SetLocalScale({scale, scale, 1});
        auto& s = e.AddComponent<SpriteRenderer>();
        s.sprite = Solid(rgba);
        return s;
    }
    // Positions count from the middle of the screen with y up. A 200x200 element at (400, 0) spans
    // x 960 + 400 ± 100, or 1260..1460. `G` can be any component with a `color`.
    template <class G = Image>
    G& Element(World& w, Entity* parent, Vec2 size, Vec2 anchored, Color color = Color::White()) {
        // With no parent given the canvas is used, so this works only once `Build` has set it.
        Entity& e = w.CreateEntity("Element", parent ? parent : canvas);
        auto& r = e.AddComponent<UiRect>();
        r.sizeDelta = size;
        r.SetAnchoredPosition(anchored);
        auto& g = e.AddComponent<G>();
        g.color = color;
        return g;
    }
    // The tests only read the surface and don't free it, unlike one they load or convert
    // themselves.
    SDL_Surface* Draw() { return tw->world().GetModule<RenderModule>()->DrawOffscreen(); }
};

struct Screenshot : Drawing {
    // Static because it runs to make the argument of the base constructor, before any part of this
    // object exists. The option has to be there when the world is made.
    static Options WithShot() {
        Options o;
        o.screenshot = (std::filesystem::temp_directory_path() / ("fruitslice-render-shot-" + std::to_string(::getpid()) + ".png")).string();
        return o;
    }
    Screenshot() : Drawing(WithShot()) {}
};

TEST_F(Screenshot, LastFrameShowsWorldPictureInterfaceImageLineAndText) {
    Build([&](World& w) {
        WorldPicture(w, 0xFF0000FF, {-4, 0, 0}, 2);                    // 216 px square centred at (528, 540)
        Element(w, nullptr, {200, 200}, {400, 0}, Color::Green());     // x 1260..1460, y 440..640
        auto& text = Element<Text>(w, nullptr, {900, 200}, {0, 350});  // y 90..290 on screen
        text.text = "WWWW <color=#0000FF>WWWW</color>";
        text.fontSize = 80;
        Entity& line = w.CreateEntity("Line");
        auto& l = line.AddComponent<LineRenderer>();
        l.points = {{-8, -4, 0}, {8, -4, 0}};  // screen y 972
        // Half a unit is 54 pixels, so the line covers y 945..999 and the probe at y 1000 falls
        // just below it.
        l.startWidth = l.endWidth = 0.5f;
        // The line runs from x 96 to 1824. At x 170 it is (170 - 96) / 1728, or about 4%, of the
        // way, giving roughly (244, 0, 11), which is within the tolerance of the wanted (240, 0,
        // 15).
        l.colorGradient.colorKeys = {{Color::Red(), 0}, {Color(0, 0, 1), 1}};
        Entity& floating = w.CreateEntity("Floating");
        floating.GetTransform().SetPosition({4, -2.5f, 0});  // around (1392, 810)
        auto& tm = floating.AddComponent<TextMesh>();
        tm.text = "+1";
        tm.fontSize = 48;
        // 48 * 0.02 is 0.96 world units, or about 104 pixels.
        tm.characterSize = 0.02f;  // about 100 px high
        tm.color = Color(1, 1, 0);
    });
    const std::string path = tw->world().GetOptions().screenshot;
    // Removes a file left from before, so that a successful load below proves this run wrote one.
    std::filesystem::remove(path);
    // Finishing the app is what saves the picture; no further frame is stepped.
    tw->world().NotifyAppFinished();

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG may have another pixel layout, while `PixelAt` reads RGBA32 only. The
    // conversion makes a new surface, so the loaded one can go at once.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 1920);
    ASSERT_EQ(shot->h, 1080);
    // The probes sit close on both sides of an edge. The picture starts at 528 - 108 = 420, so x
    // 430 must be red and x 410 black.
    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        {528, 540, kRed},         {430, 540, kRed},          {410, 540, kBlack},   // the picture and its edge
        {1360, 540, kGreen},      {1270, 450, kGreen},       {1250, 540, kBlack},  // the interface image
        {100, 540, kBlack},                                                        // background
        {170, 972, {240, 0, 15}}, {1750, 972, {15, 0, 240}}, {960, 1000, kBlack},  // the line
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(PixelAt(shot, p.x, p.y), p.want, 20))
            << "at " << p.x << "," << p.y << ": " << Show(PixelAt(shot, p.x, p.y));
    // The label draws white letters and the marked-up run in blue, inside its rectangle only.
    int white = 0, blue = 0, outside = 0, yellow = 0, yellowOutside = 0;
    // Every second row and column is enough, so the counts below are of about a quarter of the
    // pixels.
    for (int y = 0; y < 1080; y += 2)
        for (int x = 0; x < 1920; x += 2) {
            Rgb c = PixelAt(shot, x, y);
            // The label's rectangle: 960 ± 450 across and 540 - 350 ± 100 down.
            bool inLabel = x >= 510 && x <= 1410 && y >= 90 && y <= 290;
            // The condition picks which counter goes up. White appears nowhere else in the scene,
            // so any found outside the label is spilled text.
            if (Near(c, {255, 255, 255}, 30)) (inLabel ? white : outside)++;
            // Blue outside the label isn't counted as an error, because the right end of the line
            // is blue as well.
            if (Near(c, kBlue, 30) && inLabel) blue++;
            if (Near(c, kYellow, 30))
                (x >= 1300 && x <= 1480 && y >= 740 && y <= 880 ? yellow : yellowOutside)++;
        }
    // The limits are far below a full count, since the smoothed edges of letters don't match pure
    // white or blue.
    EXPECT_GT(white, 200);
    EXPECT_GT(blue, 200);
    EXPECT_EQ(outside, 0);
    // The world text is drawn around its entity.
    EXPECT_GT(yellow, 100);
    // The box of 180 by 140 pixels around (1392, 810) must hold all of the floating text.
    EXPECT_EQ(yellowOutside, 0);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST_F(Drawing, WorldOrderIsSortingLayerThenOrderInLayerThenCreationIgnoringZ) {
    // A is red and made first, B is blue and made second; both cover the centre, so the pixel
    // there tells which was drawn last. In the last case layer -1 puts A below despite its order
    // of 9.
    struct Case {
        int layerA, orderA, layerB, orderB;
        float zA;
        Rgb top;
    } cases[] = {
        {1, 0, 0, 5, 0, kRed},    // layer wins over order and creation
        {0, 5, 0, 2, 0, kRed},    // order within a layer
        {0, 0, 0, 0, 0, kBlue},   // ties: the one made later
        {0, 0, 0, 0, -9, kBlue},  // nearer the camera changes nothing
        {-1, 9, 0, 0, 0, kBlue},
    };
    for (const Case& c : cases) {
        // The scene is built anew for each case, so that creation order is the same every time.
        Build([&](World& w) {
            auto& a = WorldPicture(w, 0xFF0000FF, {0, 0, c.zA});
            a.sortingLayer = c.layerA, a.orderInLayer = c.orderA;
            auto& b = WorldPicture(w, 0x0000FFFF, {0, 0, 0});
            b.sortingLayer = c.layerB, b.orderInLayer = c.orderB;
        });
        Rgb got = PixelAt(Draw(), 960, 540);
        EXPECT_TRUE(Near(got, c.top)) << "case " << (&c - cases) << ": " << Show(got);
    }
}

TEST_F(Drawing, WorldPicturesFollowColourFlipRotationAndDrawnSize) {
    // A picture red on its left half and green on its right half.
    SpriteRenderer* s = &PaintedPicture([](int x, int) { return x < 50 ? 0xFF0000FFu : 0x00FF00FFu; });
    // The picture spans x 906..1014, so the samples at 930 and 990 fall well inside its halves.
    struct Case {
        bool flipX;
        float degrees;
        Vec2 drawnSize;
        Color color;
        Rgb left, right;  // 30 px either side of the centre
    } cases[] = {
        {false, 0, {0, 0}, Color::White(), kRed, kGreen},
        {true, 0, {0, 0}, Color::White(), kGreen, kRed},
        {false, 180, {0, 0}, Color::White(), kGreen, kRed},
        {false, 0, {0.4f, 1}, Color::White(), kBlack, kBlack},  // squeezed to 43 px wide
        {false, 0, {0, 0}, Color(1, 1, 1, 0.5f), {128, 0, 0}, {0, 128, 0}},
    };
    for (const Case& c : cases) {
        // All four settings are written for every case, so nothing carries over from the one
        // before. A drawn size of (0, 0) leaves the sprite its own size; 0.4 units is 43 pixels,
        // or about 22 either side of the centre, so samples 30 away miss it. Half alpha over black
        // halves the colour to 128.
        s->flipX = c.flipX;
        s->drawnSize = c.drawnSize;
        s->color = c.color;
        s->GetTransform().SetRotation(RotationZ(c.degrees));
        SDL_Surface* shot = Draw();
        EXPECT_TRUE(Near(PixelAt(shot, 930, 540), c.left))
            << (&c - cases) << ": " << Show(PixelAt(shot, 930, 540));
        EXPECT_TRUE(Near(PixelAt(shot, 990, 540), c.right))
            << (&c - cases) << ": " << Show(PixelAt(shot, 990, 540));
    }
}

// Turned and mirrored pictures land each quarter where the turn puts it (rotated copies).
TEST_F(Drawing, TurnedAndMirroredPicturesKeepTheirQuarters) {
    // Red top-left, green top-right, blue bottom-left, yellow bottom-right.
    SpriteRenderer* s = &PaintedPicture([](int x, int y) {
        return y < 50 ? (x < 50 ? 0xFF0000FFu : 0x00FF00FFu) : (x < 50 ? 0x0000FFFFu : 0xFFFF00FFu);
    });
    // 25 pixels each way is near the middle of a quarter, which is 54 pixels wide, so rounding and
    // smoothed edges don't matter.
    struct Sample {
        Vec2 local;  // screen pixels from the centre, y up, before the turn
        Rgb colour;
    };
    const Sample samples[] = {{{-25, 25}, kRed}, {{25, 25}, kGreen}, {{-25, -25}, kBlue}, {{25, -25}, kYellow}};
    const struct {
        float degrees, scaleX, scaleY;
    } cases[] = {{30, 1, 1}, {90, 1, 1}, {200, 1, 1}, {45, -1, 1}, {120, 1, -1}, {0, -1, 1}, {0, 1, -1}};
    for (const auto& c : cases) {
        s->GetTransform().SetRotation(RotationZ(c.degrees));
        s->GetTransform().SetLocalScale({c.scaleX, c.scaleY, 1});
        SDL_Surface* shot = Draw();
        const float a = glm::radians(c.degrees);
        for (const Sample& sample : samples) {
            // The mirroring comes before the turn. For 45 degrees and scale (-1, 1), red at (-25,
            // 25) is mirrored to (25, 25), then turned to (0, 35.4), and is looked for at (960,
            // 505).
            const Vec2 l(sample.local.x * c.scaleX, sample.local.y * c.scaleY);
            const Vec2 turned(l.x * std::cos(a) - l.y * std::sin(a), l.x * std::sin(a) + l.y * std::cos(a));
            // Screen y runs downwards while the offsets have y up, hence the minus.
            const int x = static_cast<int>(std::lround(960 + turned.x)), y = static_cast<int>(std::lround(540 - turned.y));
            EXPECT_TRUE(Near(PixelAt(shot, x, y), sample.colour))
                << c.degrees << " deg, scale " << c.scaleX << "," << c.scaleY << " at " << x << "," << y << ": "
                << Show(PixelAt(shot, x, y));
        }
    }
}

TEST_F(Drawing, InterfaceDrawsChildrenOverParentsByCanvasOrderAndSkipsWhatIsOff) {
    Image *parent = nullptr, *child = nullptr;
    Entity* front = nullptr;
    Build([&](World& w) {
        // The parent covers x 760..1160 and the child x 910..1010, so x 850 shows the parent
        // alone.
        parent = &Element(w, nullptr, {400, 400}, {0, 0}, Color::Red());
        child = &Element(w, &parent->GetEntity(), {100, 100}, {0, 0}, Color::Green());
        // Made first but sorted on top: a blue strip across the right of the parent.
        front = &w.CreateEntity("Front");
        // The other canvas keeps its default order, which 5 has to beat.
        front->AddComponent<Canvas>().sortOrder = 5;
        // The strip covers x 1060..1160, right over the parent, so blue at x 1110 proves the order
        // of the canvases.
        Element(w, front, {100, 400}, {150, 0}, Color(0, 0, 1));
    });
    // Draws afresh on each call, so each check sees the switches as they are at that moment.
    auto at = [&](int x, int y) { return PixelAt(Draw(), x, y); };
    EXPECT_TRUE(Near(at(960, 540), kGreen));
    EXPECT_TRUE(Near(at(850, 540), kRed));
    EXPECT_TRUE(Near(at(1110, 540), kBlue));

    child->SetEnabled(false);  // a switched-off picture
    EXPECT_TRUE(Near(at(960, 540), kRed)) << Show(at(960, 540));
    // Switched on again first, so that the next check depends on the entity's own switch alone.
    child->SetEnabled(true);
    child->GetEntity().SetActive(false);
    EXPECT_TRUE(Near(at(960, 540), kRed));
    parent->GetEntity().SetActive(false);  // hides the child too
    EXPECT_TRUE(Near(at(850, 540), kBlack));
    // The parent is already hidden here. Were it still shown, x 1110 would turn red and not black.
    front->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Near(at(1110, 540), kBlack));
}

// An outline draws a dark rim around the glyphs of world texts and interface labels, so they
// stay readable over a light background; without one, nothing dark appears around them.
TEST_F(Drawing, TextOutlinesDrawADarkRimAroundTheGlyphs) {
    TextMesh* worldText = nullptr;
    Text* label = nullptr;
    Build([&](World& w) {
        // 17 units are 1836 pixels, from x 42 to 1878, which reaches behind both texts. Yellow has
        // two bright channels, so it never counts as dark.
        WorldPicture(w, 0xFFFF00FF, {0, 0, 1}, 17);  // yellow behind everything
        Entity& e = w.CreateEntity("WorldText");
        e.GetTransform().SetPosition({-4, 0, 0});
        worldText = &e.AddComponent<TextMesh>();
        worldText->text = "HI";
        worldText->fontSize = 100;
        worldText->characterSize = 0.01f;  // 108 pixels high on screen
        label = &Element<Text>(w, nullptr, {400, 200}, {400, 0});
        label->text = "HI";
        label->fontSize = 100;
    });
    // Dark pixels in the screen region of each text.
    auto dark = [&](int x0, int x1) {
        SDL_Surface* s = Draw();
        int n = 0;
        for (int y = 400; y < 680; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = PixelAt(s, x, y);
                n += c.r < 60 && c.g < 60 && c.b < 60 ? 1 : 0;
            }
        return n;
    };
    // The world text stands at 960 - 4 * 108 = 528 and the label at 1360, each within its own
    // range, so neither can add to the other's count.
    const int worldRegion[2] = {300, 800}, labelRegion[2] = {1160, 1560};
    EXPECT_EQ(dark(worldRegion[0], worldRegion[1]), 0);
    EXPECT_EQ(dark(labelRegion[0], labelRegion[1]), 0);
    worldText->outlineWidth = 6;
    label->outlineWidth = 6;
    const int worldRim = dark(worldRegion[0], worldRegion[1]), labelRim = dark(labelRegion[0], labelRegion[1]);
    EXPECT_GT(worldRim, 1000);
    EXPECT_GT(labelRim, 1000);
    // A fading text fades its outline with it.
    worldText->color.a = 0;
    label->color.a = 0;
    // The outline width is still 6 here; only the text's alpha has changed.
    EXPECT_EQ(dark(worldRegion[0], worldRegion[1]), 0);
    EXPECT_EQ(dark(labelRegion[0], labelRegion[1]), 0);
}

TEST_F(Drawing, FillAmountsCoverTheirPartOfTheRectangle) {
    Image* img = nullptr;
    Build([&](World& w) { img = &Element(w, nullptr, {400, 400}, {0, 0}, Color::Green()); });
    // The rectangle spans x 760..1160 and y 340..740 on screen.
    struct Case {
        // The fill starts at the left, at the bottom, or at the top going clockwise. Vertical 0.25
        // covers y 640..740, so y 700 is filled and y 500 isn't. Radial 0.6 reaches 216 degrees:
        // (900, 640) lies at about 211 and is filled, (860, 440) lies at 315 and isn't. With
        // `None` the amount has no effect.
        FillMethod method;
        float amount;
        int x, y;
        bool filled;
    } cases[] = {
        {FillMethod::Horizontal, 0.5f, 860, 540, true},  {FillMethod::Horizontal, 0.5f, 1060, 540, false},
        {FillMethod::Vertical, 0.25f, 960, 700, true},   {FillMethod::Vertical, 0.25f, 960, 500, false},
        {FillMethod::Radial360, 0.25f, 1060, 440, true},  // clockwise from the top: the top-right
        {FillMethod::Radial360, 0.25f, 860, 440, false}, {FillMethod::Radial360, 0.25f, 1060, 640, false},
        {FillMethod::Radial360, 0.6f, 900, 640, true},   {FillMethod::Radial360, 0.6f, 860, 440, false},
        {FillMethod::Radial360, 0.0f, 1060, 440, false}, {FillMethod::None, 0.1f, 1100, 700, true},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->SetFillAmount(c.amount);
        Rgb got = PixelAt(Draw(), c.x, c.y);
        EXPECT_TRUE(Near(got, c.filled ? kGreen : kBlack)) << "case " << (&c - cases) << ": " << Show(got);
    }
}

TEST_F(Drawing, RenderTexturesAreUploadedWhenNewFramesArriveAndCountedWhenReleased) {
    auto target = std::make_shared<RenderTexture>(4, 4);
    // The counts belong to the class, not to one texture, so these exact numbers need them to
    // start from zero in this test.
    EXPECT_EQ(RenderTexture::CreatedCount(), 1);
    EXPECT_EQ(RenderTexture::LiveCount(), 1);
    RawImage* raw = nullptr;
    Build([&](World& w) { raw = &Element<RawImage>(w, nullptr, {200, 200}, {0, 0}); });
    raw->renderTexture = target;

    // These pixels are 0xAARRGGBB, unlike the 0xRRGGBBAA of `Solid`: 0xFF0000FF is blue here.
    // Raising `version` marks the pixels as a new frame; a change to them alone doesn't.
    auto fill = [&](uint32_t argb) {
        std::fill(target->pixels.begin(), target->pixels.end(), argb);
        ++target->version;
    };
    fill(0xFF0000FF);
    EXPECT_TRUE(Near(PixelAt(Draw(), 960, 540), kBlue));
    fill(0xFFFFFF00);
    EXPECT_TRUE(Near(PixelAt(Draw(), 960, 540), kYellow));
    // A moved texture rectangle repeats the texture.
    raw->uvRect = {0.5f, 0, 1, 1};
    // The element spans x 860..1060, so x 1050 is 0.95 of the way across. Shifted by 0.5, that
    // reads the texture at 1.45, past its end, where it has to repeat.
    EXPECT_TRUE(Near(PixelAt(Draw(), 1050, 540), kYellow));

    target->Release();
    target->Release();  // a second release is harmless
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(RenderTexture::ReleasedCount(), 1);
    EXPECT_EQ(RenderTexture::LiveCount(), 0);
    EXPECT_TRUE(Near(PixelAt(Draw(), 960, 540), kBlack));  // a released texture shows nothing

    { RenderTexture other(8, 8); }  // released when it goes
    // The short-lived texture raises both counts, so going out of scope releases it.
    EXPECT_EQ(RenderTexture::CreatedCount(), 2);
    EXPECT_EQ(RenderTexture::ReleasedCount(), 2);
    target.reset();
    raw->renderTexture.reset();
    // With both owners gone the texture is destroyed, but it was released before and mustn't be
    // counted again.
    EXPECT_EQ(RenderTexture::ReleasedCount(), 2);
    // White is the element's own colour, the default of `Element`.
    EXPECT_TRUE(Near(PixelAt(Draw(), 960, 540), {255, 255, 255}));  // no texture: plain colour
}

TEST(PictureAssets, PngsLoadWithTheirSizeAndPixelsPerUnit) {
    TestWorld tw;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(tw.DataDir()) / "content";
    fs::create_directories(dir / "art");
    auto png = Solid(0x11223344, 30, 20);
    for (const char* name : {"plain.png", "dense.png", "damaged.png", "endless.png"})
        ASSERT_EQ(IMG_SavePNG(static_cast<SDL_Surface*>(png->Surface().get()), (dir / "art" / name).c_str()),
                  0);
    // Settings for a picture sit beside it, in a file with its full name plus `.json`.
    std::ofstream(dir / "art" / "dense.png.json") << R"({"pixelsPerUnit": 50})";
    // Cut off in the middle, so it can't be parsed.
    std::ofstream(dir / "art" / "damaged.png.json") << "{pixelsPerUnit";
    // Reading this link would go on for ever without a limit on the size, as `/dev/zero` has no
    // end.
    fs::create_symlink("/dev/zero", dir / "art" / "endless.png.json");
    std::ofstream(dir / "art" / "broken.png") << "not a picture";
    {  // a PNG cut short after its header: its size is known, its pixels aren't
        std::ifstream whole(dir / "art" / "plain.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        // A PNG's signature and header chunk take 33 bytes, and the header holds the width and
        // height, so 40 bytes keep the size and lose the pixels.
        std::ofstream(dir / "art" / "cut.png", std::ios::binary) << bytes.substr(0, 40);
    }

    // The content directory is shared by the whole process, so it is kept here and restored at the
    // end.
    const std::string before = Assets::ContentDir();
    Assets::SetContentDir(dir.string());
    std::string error;
    auto plain = Assets::Get<Sprite>("art/plain.png", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->width, 30);
    EXPECT_EQ(plain->height, 20);
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit, 100);
    EXPECT_EQ(Assets::Get<Sprite>("art/plain.png", error), plain);  // shared
    auto dense = Assets::Get<Sprite>("art/dense.png", error);
    ASSERT_TRUE(dense);
    // 30 pixels at 50 to the unit make 0.6 units.
    EXPECT_FLOAT_EQ(dense->WorldSize().x, 0.6f);
    auto damaged = Assets::Get<Sprite>("art/damaged.png", error);
    ASSERT_TRUE(damaged);
    // Unreadable settings don't cost the picture itself: it loads with the default of 100, and the
    // error goes to the log.
    EXPECT_FLOAT_EQ(damaged->pixelsPerUnit, 100);
    EXPECT_TRUE(tw.LoggedContaining("damaged.png.json", LogLevel::Error));
    auto endless = Assets::Get<Sprite>("art/endless.png", error);
    ASSERT_TRUE(endless);
    EXPECT_FLOAT_EQ(endless->pixelsPerUnit, 100);
    EXPECT_TRUE(tw.LoggedContaining("endless.png.json' couldn't be read (the file is larger than", LogLevel::Error));
    // Emptied so that the check after the next load shows that this load filled it.
    error.clear();
    EXPECT_FALSE(Assets::Get<Sprite>("art/broken.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Assets::Get<Sprite>("art/missing.png", error));
    EXPECT_FALSE(Assets::Get<Font>("art/broken.png", error));

    // Pixels are decoded when first asked for; a file that can't be is logged once and draws nothing.
    auto pixels = static_cast<SDL_Surface*>(plain->Surface().get());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, 30);
    EXPECT_EQ(pixels->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    // The errors logged for the damaged settings would otherwise spoil the exact counts below.
    tw.ClearLogs();
    auto cut = Assets::Get<Sprite>("art/cut.png", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->width, 30);
    EXPECT_EQ(cut->height, 20);
    // Loading needs just the size from the header, so the missing pixels aren't noticed yet.
    EXPECT_EQ(tw.ErrorCount(), 0);
    EXPECT_FALSE(cut->Surface());
    // Asked a second time to show that the failure is remembered and not logged again.
    EXPECT_FALSE(cut->Surface());
    EXPECT_EQ(tw.ErrorCount(), 1);
    EXPECT_TRUE(tw.LoggedContaining("cut.png' couldn't be decoded", LogLevel::Error));
    Assets::SetContentDir(before);
}

// The asset generator lists each picture's size in assets.json with the file's byte size and
// modification time; a listed size holds only while the file is still the one listed.
TEST(PictureAssets, ListedSizesHoldOnlyForTheFileListed) {
    TestWorld tw;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(tw.DataDir()) / "listed";
    const fs::path other = fs::path(tw.DataDir()) / "unlisted";
    auto png = Solid(0x11223344, 30, 20);
    // Makes the listing's entry for a file that must already exist. The two offsets make the
    // listed byte size or time differ from the real one; 0 and 0 describe the file exactly.
    auto entry = [&](const char* name, int width, long long bytesOff, long long modifiedOff) {
        struct stat info {};
        EXPECT_EQ(::stat((dir / "art" / name).c_str(), &info), 0);
        // Whole nanoseconds, so that a listing off by a single one counts as out of date.
        const long long modified = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
        return "\"art/" + std::string(name) + "\": {\"type\": \"picture\", \"width\": " + std::to_string(width) +
               ", \"height\": 21, \"bytes\": " + std::to_string(info.st_size + bytesOff) +
               ", \"modified\": " + std::to_string(modified + modifiedOff) + "}";
    };
    // The pictures are written first, since `entry` reads their size and time from the disk.
    for (const fs::path& root : {dir, other}) {
        fs::create_directories(root / "art");
        for (const char* name : {"same.png", "resized.png", "touched.png", "new.png"})
            ASSERT_EQ(IMG_SavePNG(static_cast<SDL_Surface*>(png->Surface().get()), (root / "art" / name).c_str()), 0);
    }
    // The listing says 31x21, so a picture measured as that was never opened.
    std::ofstream(dir / "assets.json") << "{" << entry("same.png", 31, 0, 0) << ", "
                                       << entry("resized.png", 31, 1, 0) << ", " << entry("touched.png", 31, 0, 1)
                                       << "}";
    // Broken off after the first name; its pictures must then be measured from their files.
    std::ofstream(other / "assets.json") << "{\"art/same.png\": ";

    const std::string before = Assets::ContentDir();
    struct Case {
        fs::path root;
        const char* picture;
        int width;
    };
    // Width 31 can come only from the listing and 30 only from the file. One byte or one
    // nanosecond of difference is enough to drop the listed size, and `new.png` isn't listed at
    // all.
    for (const Case& c : {Case{dir, "art/same.png", 31}, Case{dir, "art/resized.png", 30},
                          Case{dir, "art/touched.png", 30}, Case{dir, "art/new.png", 30},
                          Case{other, "art/same.png", 30}}) {
        Assets::SetContentDir(c.root.string());
        std::string error;
        auto picture = Assets::Get<Sprite>(c.picture, error);
        ASSERT_TRUE(picture) << c.picture << ": " << error;
        EXPECT_EQ(picture->width, c.width) << c.root << " " << c.picture;
        // Emptied after each case so that none is answered with a picture loaded earlier:
        // `art/same.png` is asked for under both directories.
        Assets::Clear();
    }
    EXPECT_TRUE(tw.LoggedContaining("unlisted/assets.json' couldn't be read", LogLevel::Warning));
    Assets::SetContentDir(before);
}

TEST(TextLayoutTest, BreaksAtNewlinesAndWrapsWholeWordsAtTheWidth) {
    const Font& font = *Font::Default();
    const int px = 20;
    // Measures with the same font handle that the layout is given, so the expected widths hold
    // whatever the default font is.
    auto width = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(static_cast<TTF_Font*>(font.Handle(px)), s.c_str(), &w, &h);
        return w;
    };
    const int word = width("fruit");
    struct Case {
        std::string text;
        // 0 means no wrapping. Two words, a space and one pixel more leave room for two words but
        // not three.
        int wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"fruit fruit fruit", 0, {"fruit fruit fruit"}},
        {"fruit fruit fruit", word * 2 + width(" ") + 1, {"fruit fruit", "fruit"}},
        {"fruit   fruit", word + 2, {"fruit", "fruit"}},  // spaces at a wrap go
        {"fruit\n\nfruit", 0, {"fruit", "", "fruit"}},
        {"watermelonwatermelon", word, {"watermelonwatermelon"}},  // too long: stays whole
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        TextLayout layout = LayOutText(font, px, {{c.text, Color::White()}}, c.wrap);
        std::vector<std::string> got;
        // Joins the segments of each line, so that the comparison is about the line breaks alone.
        for (auto& line : layout.lines) {
            std::string s;
            for (auto& seg : line.segments) s += seg.text;
            got.push_back(s);
        }
        EXPECT_EQ(got, c.lines) << c.text;
        // Holds for the empty text too, which still gives one empty line.
        EXPECT_GT(layout.lineHeight, 0);
    }
    // Runs of one colour stay apart, each placed after the one before.
    TextLayout runs = LayOutText(font, px, {{"watch ", Color::White()}, {"3x", Color::Red()}}, 0);
    ASSERT_EQ(runs.lines.size(), 1u);
    ASSERT_EQ(runs.lines[0].segments.size(), 2u);
    EXPECT_EQ(runs.lines[0].segments[1].color, Color::Red());
    // The space at the end of the first run counts towards its width, so the second starts after
    // it.
    EXPECT_EQ(runs.lines[0].segments[1].x, width("watch "));
}

}  // namespace

namespace {
// As a frame decodes its new pictures, or (whenLoaded) as a window run does from their load.
void CheckPicturesDecodedTogether(bool whenLoaded) {
    // Turns the process-wide switch off again however the function ends, including when a failed
    // `ASSERT` returns early.
    struct Off {
        ~Off() { Sprite::DecodeWhenLoaded(false); }
    } off;
    // Set before the first load, because it decides what `LoadFile` does with the pixels.
    Sprite::DecodeWhenLoaded(whenLoaded);
    TestWorld tw;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(tw.DataDir()) / "pictures";
    fs::create_directories(dir);
    std::vector<std::shared_ptr<Sprite>> pictures;
    std::string error;
    // Each picture gets its own width and colour, so a mix-up would show. Picture 3 is 11 pixels
    // wide with colour 0x13233340; the alpha stays 0x40.
    for (uint32_t i = 0; i < 12; ++i) {
        const std::string path = (dir / ("p" + std::to_string(i) + ".png")).string();
        ASSERT_EQ(IMG_SavePNG(static_cast<SDL_Surface*>(Solid(0x10203040u + i * 0x01010100u, 8 + i, 5)->Surface().get()),
                              path.c_str()),
                  0);
        pictures.push_back(Sprite::LoadFile(path, error));
        ASSERT_TRUE(pictures.back()) << error;
    }
    {  // cut short after its header
        std::ifstream whole(dir / "p0.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, 40);
    }
    auto cut = Sprite::LoadFile((dir / "cut.png").string(), error);
    ASSERT_TRUE(cut) << error;

    // Holds plain pointers, while `cut` and `pictures` own the sprites. The broken picture, a null
    // and a repeated one are in the list on purpose: none of them may stop the others from being
    // decoded.
    std::vector<const Sprite*> frame{cut.get(), nullptr};
    for (const auto& p : pictures) frame.push_back(p.get());
    frame.push_back(pictures[3].get());  // drawn twice in the frame
    Sprite::DecodeAll(frame);
    // A failed decode stays silent here and is logged once the surface is asked for.
    EXPECT_EQ(tw.ErrorCount(), 0);
    for (uint32_t i = 0; i < pictures.size(); ++i) {
        auto* s = static_cast<SDL_Surface*>(pictures[i]->Surface().get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, static_cast<int>(8 + i));
        EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        // The first byte is red, which starts at 0x10 and goes up by one for each picture.
        EXPECT_EQ(px[0], 0x10 + i);
        EXPECT_EQ(px[3], 0x40);
    }
    EXPECT_FALSE(cut->Surface());
    EXPECT_FALSE(cut->Surface());
    EXPECT_EQ(tw.ErrorCount(), 1);
    EXPECT_TRUE(tw.LoggedContaining("cut.png' couldn't be decoded", LogLevel::Error));
}
}  // namespace

TEST(PictureAssets, PicturesDecodedTogetherHaveTheirOwnPixelsAndAFailureIsLoggedWhenDrawn) {
    for (bool whenLoaded : {false, true}) {
        SCOPED_TRACE(whenLoaded ? "decoded from their load" : "decoded by the frame");
        // A failed `ASSERT` inside returns from the helper only, so the second way is still tried;
        // the trace tells which one failed.
        CheckPicturesDecodedTogether(whenLoaded);
    }
}
