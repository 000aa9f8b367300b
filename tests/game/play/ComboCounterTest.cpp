#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/play/ComboCounter.h"
#include "game/play/FruitScriptNiveau1.h"
#include "game/play/MissionScene.h"
#include "support/TestWorld.h"

using namespace engine;
using play_test::MissionScene;
using play_test::PlayScene;
using testing_support::TestWorld;

namespace {

// Eight frames a second, so that the cut times are exact.
constexpr float kFrame = 0.125f;

struct ComboCounterTest : ::testing::Test {
    TestWorld tw{{}, 1234, kFrame};
    MissionScene scene;

    void Load() {
        tw.LoadCodeScene("Niveau1", [this](World& w) { scene.Build(w); });
        tw.Step();  // first frames
    }
    // A line collider away from the fruit, for contacts delivered by hand.
    Collider& LineCollider() {
        auto& c = scene.line->AddComponent<BoxCollider>();
        c.size = {0.1f, 0.1f};
        c.offset = {100, 100};
        return c;
    }
    // Cuts a fresh mission fruit at `at` through a contact with the line.
    void Cut(const Vec3& at) {
        auto& fruit = tw->Instantiate(*scene.fruit, at);
        tw.Step();  // its first frame finds the combo counter
        auto& c = LineCollider();
        fruit.GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
    }
    // Cuts on the given frames (counted from now; a frame may repeat for cuts in one frame).
    // Making each fruit takes one frame, so the cut times are the frames' times.
    void CutOnFrames(const std::vector<int>& frames) {
        std::vector<Entity*> fruits;
        for (size_t i = 0; i < frames.size(); ++i)
            fruits.push_back(&tw->Instantiate(*scene.fruit, Vec3(static_cast<float>(i), 0, 0)));
        tw.Step();
        auto& c = LineCollider();
        int frame = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            while (frame < frames[i]) {
                tw.Step();
                ++frame;
            }
            fruits[i]->GetComponent<game::FruitScriptNiveau1>()->OnCollisionEnter(c);
        }
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (auto* e : PlayScene::Named(tw.world(), "Floating"))
            if (auto text = e->GetComponentInChildren<TextMesh>(true)->text; !text.empty())
                out.push_back(text);
        return out;
    }
    int Score() const { return scene.mission->CurrentScore(); }
};

}  // namespace

TEST_F(ComboCounterTest, TwoQuickCutsArePaidOnceThePlayerPauses) {
    Load();
    EXPECT_EQ(game::ComboCounter::Instance.Get(), scene.combo.Get());
    Cut({0, 0, 0});
    tw.StepSeconds(0.25);
    Cut({3, 1, 0});  // 0.375 s after the first
    EXPECT_EQ(Score(), 2);
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Captions().empty());  // the quiet period is not over yet
    tw.StepSeconds(0.125);

    ASSERT_EQ(Captions(), (std::vector<std::string>{"COMBO +2!!"}));
    for (auto* e : PlayScene::Named(tw.world(), "Floating")) {
        if (!e->GetComponentInChildren<TextMesh>(true)->text.empty()) {
            EXPECT_EQ(e->GetTransform().Position(), Vec3(3, 1, 0));  // at the second cut
        }
    }
    EXPECT_EQ(Score(), 8);
    EXPECT_EQ(scene.combo->bonusPoint, 4);
    EXPECT_TRUE(scene.badge->ActiveSelf());
    EXPECT_TRUE(tw.Logged("6"));
    EXPECT_EQ(scene.combo->comboMax, 0);
    EXPECT_TRUE(scene.combo->sliceTimes.empty());
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(ComboCounterTest, WindowEndsAtTheNewestCutAndPaysByTheTable) {
    struct Case {
        const char* name;
        std::vector<int> frames;  // cut frames, 0.125 s apart
        int score;                // cuts plus the combo's pay
        float bonus;
        std::vector<std::string> captions;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"single cut", {0}, 1, 0, none},
        {"two cuts 1 s apart", {0, 8}, 2, 0, none},
        {"window edge counts", {0, 4}, 2 + 6, 4, {"COMBO +2!!"}},
        {"0, 0.375, 0.75: a window, not a chain", {0, 3, 6}, 3 + 6, 4, {"COMBO +2!!"}},
        {"three", {0, 0, 0}, 3 + 10, 7, {"COMBO +3!!"}},
        {"four", {0, 0, 1, 1}, 4 + 14, 10, {"COMBO +4!!"}},
        {"five", {0, 0, 0, 0, 0}, 5 + 20, 15, {"COMBO +5!!"}},
        {"six", {0, 0, 0, 0, 0, 0}, 6 + 26, 20, {"COMBO +6!!"}},
        {"seven", {0, 0, 0, 1, 1, 1, 2}, 7 + 62, 55, {"COMBO +7!!"}},
        {"eight pays nothing", {0, 0, 0, 0, 0, 0, 0, 0}, 8, 0, {"COMBO +8!!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        CutOnFrames(c.frames);
        tw.StepSeconds(1);  // past the payout, while its caption still floats
        EXPECT_EQ(Score(), c.score);
        EXPECT_EQ(scene.combo->bonusPoint, c.bonus);
        EXPECT_EQ(Captions(), c.captions);
    }
    EXPECT_TRUE(tw.Logged("10"));
}

TEST_F(ComboCounterTest, FlushesTheStoreEveryFrame) {
    Load();
    scene.mission->IncreaseScore(5);  // a new best, stored without a flush
    EXPECT_TRUE(Store::Instance().Dirty());
    const int writes = Store::Instance().WriteCount();
    tw.Step();
    EXPECT_FALSE(Store::Instance().Dirty());
    EXPECT_EQ(Store::Instance().WriteCount(), writes + 1);
    tw.Step(10);
    EXPECT_EQ(Store::Instance().WriteCount(), writes + 1);  // nothing changed, nothing written
}
