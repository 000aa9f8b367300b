// Every screen of the game at every window shape a player has: each scene of the build list and
// every panel its buttons open, on a fresh install, at 4:3, 16:9 and 21:9. What the interface
// shows is read from the layout dump: every clickable element and every text lies on screen,
// every text fits its box, and a press at the centre of a clickable element reaches it unless a
// drawn panel covers it (and then the panel stops the press).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/UiTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{1024, 768, "1024x768"}, {1920, 1080, "1920x1080"}, {2560, 1080, "2560x1080"}};

constexpr float kFrame = 1.0f / 30;
constexpr double kLook = 0.25;         // seconds between two looks at a settling screen
constexpr double kSceneSettle = 8.0;   // at most, for a scene's own opening (a popup that comes and goes)
constexpr double kPanelSettle = 3.0;   // at most, after a press
constexpr int kDepth = 3;              // panels opened from panels
constexpr float kSlack = 1;            // screen pixels

// The scene names of the build list, in build order (read before any world exists).
std::vector<std::string> BuildListNames() {
    std::vector<std::string> names;
    std::ifstream file(std::string(FRUITSLICE_CONTENT_DIR) + "/build.json");
    const auto list = nlohmann::json::parse(file, nullptr, false);
    if (!list.is_object()) return names;
    for (const auto& path : list.value("scenes", nlohmann::json::array()))
        names.push_back(std::filesystem::path(path.get<std::string>()).stem().string());
    return names;
}

// The drawn interface reduced to where things are, to see when a screen stands still.
std::vector<std::pair<std::string, std::vector<float>>> Placement(const UiDump& d) {
    std::vector<std::pair<std::string, std::vector<float>>> out;
    for (const auto& e : d.elements)
        out.push_back({e.path, {std::round(e.visible.x), std::round(e.visible.y), std::round(e.visible.w),
                                std::round(e.visible.h)}});
    return out;
}

bool Within(const Entity* e, const Entity* ancestor) {
    for (; e; e = e->Parent())
        if (e == ancestor) return true;
    return false;
}

// A fresh install running one scene, pressed as a player presses.
class Player {
  public:
    Player(const Shape& shape, int sceneIndex) : tw_(OptionsFor(shape), 1234, kFrame), shape_(shape) {
        auto p = std::make_unique<ui_test::ScriptedPointer>();
        pointer_ = p.get();
        tw_->AddModule(std::move(p));
        EXPECT_TRUE(LoadBuildList(tw_.world()));
        EXPECT_TRUE(tw_->LoadSceneNow(0));
        if (sceneIndex != 0)
            tw_->OverrideNextLoad(sceneIndex);  // as --scene does
        else
            tw_->SetFinalFrame(true);  // the boot scene moves on after one frame: kept to be seen
        tw_.Step();
        scene_ = tw_->ActiveSceneName();
    }

    const std::string& Scene() const { return scene_; }
    UiDump Dump() { return DumpUi(tw_.world()); }
    World& GetWorld() { return tw_.world(); }

    // Steps until the interface stands still; false when the scene was left meanwhile.
    bool Settle(double atMost) {
        auto before = Placement(Dump());
        for (double t = 0; t < atMost; t += kLook) {
            tw_.StepSeconds(kLook);
            if (tw_->ActiveSceneName() != scene_ || tw_->HasPendingLoad()) return false;
            auto now = Placement(Dump());
            if (t >= 2 * kLook && now == before) return true;
            before = std::move(now);
        }
        return true;
    }

    // Presses and releases at a point of the screen (pixels, top-left origin).
    void Press(Vec2 topLeftPixels) {
        const Vec2 p(topLeftPixels.x, static_cast<float>(shape_.height) - topLeftPixels.y);
        pointer_->frames.push_back([p] { Input::PointerMove(p); });
        pointer_->frames.push_back([p] { Input::PointerDown(p); });
        pointer_->frames.push_back([] { Input::PointerUp(); });
        tw_.Step(4);
    }

  private:
    static Options OptionsFor(const Shape& s) {
        Options o;
        o.screenWidth = s.width;
        o.screenHeight = s.height;
        return o;
    }
    testing_support::TestWorld tw_;
    Shape shape_;
    ui_test::ScriptedPointer* pointer_ = nullptr;
    std::string scene_;
};

// What a press at the centre of a clickable element reaches: the element itself, something
// drawn over it, or nothing.
struct PressAtCentre {
    const Entity* reached = nullptr;  // the entity whose graphic took the press
    bool reachesElement = false;
};

PressAtCentre PressAt(World& world, const UiDumpElement& e, const Shape& shape) {
    const Vec2 c = e.visible.Centre();
    const Vec2 canvas = Canvas::ScreenToCanvas({c.x, static_cast<float>(shape.height) - c.y});
    PressAtCentre out;
    Graphic* g = PointerGraphicAt(world, canvas);
    if (!g) return out;
    out.reached = &g->GetEntity();
    if (!Within(out.reached, e.entity)) return out;
    // Inside a button, the press belongs to the nearest selectable above the graphic.
    const Entity* owner = out.reached;
    for (; owner && owner != e.entity; owner = owner->Parent())
        if (auto* s = owner->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) break;
    out.reachesElement = owner == e.entity || e.entity->GetComponent<ScrollRect>() != nullptr;
    return out;
}

std::string PathOf(const Entity* e) {
    if (!e) return "nothing";
    return e->Parent() ? PathOf(e->Parent()) + "/" + e->Name() : e->Name();
}

// A drawn picture (not a label) over the point, drawn after element `i` and not part of it.
const UiDumpElement* CoveringPanel(const UiDump& d, size_t i, Vec2 p) {
    for (size_t k = d.elements.size(); k-- > i + 1;) {
        const UiDumpElement& over = d.elements[k];
        if (over.text || Within(over.entity, d.elements[i].entity)) continue;
        if (over.visible.Contains(p)) return &over;
    }
    return nullptr;
}

bool OnScreen(const ScreenRect& r, const Shape& s) {
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= static_cast<float>(s.width) + kSlack &&
           r.y + r.h <= static_cast<float>(s.height) + kSlack;
}

// The faults of one screen, one line each.
std::vector<std::string> Faults(World& world, const UiDump& d, const Shape& shape) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < d.elements.size(); ++i) {
        const UiDumpElement& e = d.elements[i];
        if ((e.clickable || e.text) && !OnScreen(e.visible, shape))
            faults.push_back(e.path + " lies outside the screen");
        if (e.text && !e.textFits) faults.push_back(e.path + " \"" + *e.text + "\" does not fit its box");
        if (!e.clickable) continue;
        const PressAtCentre press = PressAt(world, e, shape);
        const UiDumpElement* cover = CoveringPanel(d, i, e.visible.Centre());
        if (cover && press.reachesElement)
            faults.push_back("a press on " + cover->path + " goes through to " + e.path + " beneath it");
        else if (!cover && !press.reachesElement)
            faults.push_back("a press at the centre of " + e.path + " reaches " + PathOf(press.reached));
    }
    return faults;
}

std::vector<std::string> Signature(const UiDump& d) {
    std::vector<std::string> s;
    for (const auto& e : d.elements) s.push_back(e.path);
    std::sort(s.begin(), s.end());
    return s;
}

struct Explorer {
    Shape shape;
    int sceneIndex;
    std::set<std::vector<std::string>> seen;
    std::map<std::string, std::string> faults;  // each fault, and the presses that led to it

    // The screens a reviewer looks at, at the shapes furthest from the reference.
    void TakeShot(Player& player, const std::string& where) {
        static const std::map<std::string, std::string> shots = {
            {"MainMenu > SkinShopCanvas/Skins", "skin-shop"},
            {"Level1 > Canvas/Chapter1Button", "campaign-map"},
            {"IntroStory > Canvas/IntroCard/Window/Commencer", "story"},
        };
        auto it = shots.find(where);
        if (it == shots.end() || shape.width == 1920) return;
        const auto dir = std::filesystem::path(FRUITSLICE_CONTENT_DIR).parent_path() / "screen-layout";
        std::filesystem::create_directories(dir);
        const auto file = dir / (it->second + "-" + shape.name + ".png");
        EXPECT_TRUE(player.GetWorld().GetModule<RenderModule>()->SaveScreenshot(file.string())) << file;
    }

    // Replays `presses` on a fresh install; checks the screen they lead to and, below the depth
    // limit, every screen each of its buttons opens.
    void Visit(const std::vector<std::string>& presses) {
        std::vector<std::vector<std::string>> next;
        {
            Player player(shape, sceneIndex);  // one world at a time: gone before the next replay
            if (!Replay(player, presses, next)) return;
        }
        for (const auto& n : next) Visit(n);
    }

    bool Replay(Player& player, const std::vector<std::string>& presses, std::vector<std::vector<std::string>>& next) {
        const std::string scene = player.Scene();
        player.Settle(kSceneSettle);  // a scene that moves on by itself is seen as it last stood
        std::string where = scene;
        for (const std::string& path : presses) {
            where += " > " + path;
            const UiDump d = player.Dump();
            auto it = std::find_if(d.elements.begin(), d.elements.end(), [&](auto& e) { return e.path == path; });
            if (it == d.elements.end()) return false;  // gone meanwhile (a timed screen)
            player.Press(it->visible.Centre());
            if (!player.Settle(kPanelSettle)) return false;  // it leads to another scene
        }
        if (player.GetWorld().ActiveSceneName() != scene) return false;
        const UiDump d = player.Dump();
        if (!seen.insert(Signature(d)).second) return false;
        for (const std::string& f : Faults(player.GetWorld(), d, shape))
            faults.emplace(f, where);  // each fault once, where it was first seen
        TakeShot(player, where);
        if (static_cast<int>(presses.size()) >= kDepth) return false;
        for (const UiDumpElement& e : d.elements) {
            auto* button = e.entity->GetComponent<Button>();
            if (!button || !button->IsActiveAndEnabled() || !button->interactable) continue;
            if (!PressAt(player.GetWorld(), e, shape).reachesElement) continue;  // not on the top panel
            next.push_back(presses);
            next.back().push_back(e.path);
        }
        return true;
    }
};

class ScreenLayout : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(ScreenLayout, EveryScreenFitsAndEveryPressReachesWhatItShows) {
    const auto& [scene, shapeIndex] = GetParam();
    const Shape& shape = kShapes[shapeIndex];
    const auto names = BuildListNames();
    Explorer ex{shape, static_cast<int>(std::find(names.begin(), names.end(), scene) - names.begin()), {}, {}};
    ex.Visit({});
    for (const auto& [fault, where] : ex.faults) ADD_FAILURE() << shape.name << " " << where << ": " << fault;
}

std::string ParamName(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    std::string name = std::get<0>(info.param) + "_" + kShapes[std::get<1>(info.param)].name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Content, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(BuildListNames()), ::testing::Values(0, 1, 2)),
                         ParamName);

}  // namespace
