/*
 * Tests what cutting, missing and exploding do to score, lives, effects and sounds in a scene that
 * `PlayScene` builds inside a `TestWorld`. The tests spawn an object, call its collision or
 * trigger callbacks by hand, and check the result at once, before the clock moves. Stepping the
 * world then runs first frames, removals and timed effects. The scene name and the static
 * `LevelHooks` affect how a cut is scored, so tests that install hooks must also clear them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/Bomb.h"
#include "game/play/BoombVFX.h"
#include "game/play/CameraShake.h"
#include "game/play/ClassicComboCounter.h"
#include "game/play/CutPieces.h"
#include "game/play/FallTrigger.h"
#include "game/play/FruitScript.h"
#include "game/play/LevelHooks.h"
#include "game/play/LineCreator.h"
#include "game/play/PlayScene.h"
#include "support/TestWorld.h"

using namespace engine;
using play_test::PlayScene;
using testing_support::TestWorld;

namespace {

// `scene` keeps handles to the objects built by the latest load, so read them only after `Load`
// has run. A second load in the same test builds the scene again and the score starts over from
// zero.
struct FruitTest : ::testing::Test {
    TestWorld tw;
    PlayScene scene;

    // Build runs during the load, so scene settings such as `comboTimer` have to be assigned
    // before this call. The step spends one frame, which matters to a test that counts frames from
    // the load.
    void Load(const std::string& name) {
        tw.LoadCodeScene(name, [this](World& w) { scene.Build(w); });
        tw.Step();  // first frames
    }
    // No frame runs after the spawn. A test that needs something the fruit looks up in its first
    // frame, such as the miss zone, has to step the world itself.
    Entity& Fruit(const Vec3& at = {1, 2, 0}) { return scene.Spawn(tw.world(), *scene.fruit, at); }
    // Each call adds another box to the same line entity, so two calls give two different
    // colliders with one owner. The tests use this to imitate a line that touches in several
    // places.
    Collider& LineCollider() {
        auto& c = scene.line->AddComponent<BoxCollider>();
        c.size = {0.1f, 0.1f};
        return c;
    }
    int Score() const { return scene.gm->CurrentScore(); }
    // Empty captions are kept, so the size of the result is also the number of floating texts
    // alive. Each "Floating" object must have a `TextMesh` below it, as the pointer is used
    // without a check.
    std::vector<std::string> FloatingTexts() {
        std::vector<std::string> out;
        for (auto* e : PlayScene::Named(tw.world(), "Floating"))
            out.push_back(e->GetComponentInChildren<TextMesh>(true)->text);
        return out;
    }
};

// Clears the goal keeper hooks at the end of a test.
struct HookScope {
    // The hooks are static and would outlive the test, while the lambdas stored in them refer to
    // its local variables. Clearing them in a destructor also covers a test that returns early
    // from a failed ASSERT.
    ~HookScope() {
        game::LevelHooks::hasGoalKeeper = nullptr;
        game::LevelHooks::checkCombo = nullptr;
        game::LevelHooks::checkScoreAndScore = nullptr;
    }
};

}  // namespace

TEST_F(FruitTest, CutMakesHalvesTextSplashAndScoresOnce) {
    Load("Classique");
    auto& fruit = Fruit();
    // The reference `fruit` must not be used once the entity is destroyed; the `Ref` can still be
    // asked, and turns false.
    Ref<Entity> fruitRef = &fruit;
    auto* script = fruit.GetComponent<game::FruitScript>();
    // The one-shot log may already hold entries, so the test compares against this count instead
    // of expecting a fixed size.
    const size_t soundsBefore = AudioListener::OneShotLog().size();

    // Two line colliders touching in the same step: one cut.
    auto& c1 = LineCollider();
    auto& c2 = LineCollider();
    script->OnCollisionEnter(c1);
    script->OnCollisionEnter(c2);

    // The fruit still exists at the second contact because it is only gone after the next step.
    // Its own count has to reject that contact, or sound, halves and score would double.
    EXPECT_EQ(script->collisionCount, 1);
    EXPECT_EQ(AudioListener::OneShotLog().size(), soundsBefore + 1);
    auto as = PlayScene::Named(tw.world(), "HalfA");
    auto bs = PlayScene::Named(tw.world(), "HalfB");
    ASSERT_EQ(as.size(), 1u);
    ASSERT_EQ(bs.size(), 1u);
    // A at the fruit without rotation; B two units to the left, at depth 0, with its own rotation.
    EXPECT_EQ(as[0]->GetTransform().Position(), Vec3(1, 2, 0));
    EXPECT_NEAR(EulerZ(as[0]->GetTransform().Rotation()), 0, 1e-3);
    EXPECT_EQ(bs[0]->GetTransform().Position(), Vec3(-1, 2, 0));
    EXPECT_NEAR(EulerZ(bs[0]->GetTransform().Rotation()), 30, 1e-3);
    // Impulses (±2, 2) on bodies of mass 0.5, then one spin each drawn in [-2, 2].
    const Vec2 va = as[0]->GetComponent<RigidBody>()->Velocity();
    const Vec2 vb = bs[0]->GetComponent<RigidBody>()->Velocity();
    // An impulse of 2 on a mass of 0.5 gives 2 / 0.5 = 4 units per second. The speeds are read
    // before any step, so gravity has not changed them yet.
    EXPECT_NEAR(va.x, 4, 1e-3);
    EXPECT_NEAR(va.y, 4, 1e-3);
    EXPECT_NEAR(vb.x, -4, 1e-3);
    EXPECT_NEAR(vb.y, 4, 1e-3);
    EXPECT_NE(as[0]->GetComponent<RigidBody>()->AngularVelocity(), 0);

    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{""});
    ASSERT_EQ(PlayScene::Named(tw.world(), "Splash").size(), 1u);
    EXPECT_EQ(Score(), 1);
    EXPECT_EQ(scene.score->GetText(), "1");
    EXPECT_EQ(tw.ErrorCount(), 0);

    tw.Step();
    EXPECT_FALSE(fruitRef);
    // The splash goes after half a second, the halves after five.
    tw.StepSeconds(0.6);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "Splash").empty());
    EXPECT_EQ(PlayScene::Named(tw.world(), "HalfA").size(), 1u);
    // With the 0.6 s above, this makes 5.1 s, just past the five seconds the halves last.
    tw.StepSeconds(4.5);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "HalfA").empty());
    EXPECT_TRUE(PlayScene::Named(tw.world(), "HalfB").empty());
}

TEST_F(FruitTest, OnlyTheLineCutsAndACutFruitCannotBeMissed) {
    Load("Classique");
    auto& fruit = Fruit();
    auto* script = fruit.GetComponent<game::FruitScript>();
    tw.Step();  // the fruit's first frame finds the miss zone

    auto& other = tw->CreateEntity("Stick").AddComponent<BoxCollider>();
    script->OnCollisionEnter(other);
    EXPECT_EQ(script->collisionCount, 0);

    script->OnCollisionEnter(LineCollider());
    // The cut fruit has not been removed yet, so it can still enter the miss zone. All three lives
    // must remain.
    script->OnTriggerEnter(PlayScene::ColliderOf(*scene.loose));
    EXPECT_EQ(scene.gm->lifePoint, 3);
    EXPECT_EQ(Score(), 1);
}

TEST_F(FruitTest, MissCostsOneLifeAndAMissedFruitCannotBeCut) {
    Load("Classique");
    auto& fruit = Fruit();
    Ref<Entity> fruitRef = &fruit;
    auto* script = fruit.GetComponent<game::FruitScript>();
    tw.Step();

    // The fruit enters the zone twice and is then cut, all within one frame. Only the first event
    // may count: lives go from 3 to 2, and the heart at index 2 goes out.
    script->OnTriggerEnter(PlayScene::ColliderOf(*scene.loose));
    script->OnTriggerEnter(PlayScene::ColliderOf(*scene.loose));
    script->OnCollisionEnter(LineCollider());
    EXPECT_EQ(scene.gm->lifePoint, 2);
    EXPECT_FALSE(scene.hearts[2]->Enabled());
    EXPECT_TRUE(scene.hearts[1]->Enabled());
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "HalfA").empty());
    tw.Step();
    EXPECT_FALSE(fruitRef);
}

TEST_F(FruitTest, LevelSceneWithoutGoalKeeperLogsAnErrorPerCutAndScoresOne) {
    Load("Level2-5");
    // No goal keeper hook is set here, so each cut logs one error and still scores one point. A
    // new fruit is needed each time, since a fruit can be cut only once.
    for (int i = 0; i < 2; ++i) Fruit().GetComponent<game::FruitScript>()->OnCollisionEnter(LineCollider());
    EXPECT_EQ(Score(), 2);
    EXPECT_EQ(tw.ErrorCount(), 2);
    EXPECT_TRUE(tw.LoggedContaining("StarCounter", LogLevel::Error));
}

TEST_F(FruitTest, GoalKeeperGetsTheScoreBeforeTheCutAndTheClassicCounterWins) {
    HookScope hooks;
    std::vector<int> checkedScores;
    int levelCombos = 0;
    game::LevelHooks::hasGoalKeeper = [] { return true; };
    // Returns 10, 20, 30 on successive calls. The first two cuts therefore score 10 + 20 = 30, and
    // the score hook sees 0 and then 10, the totals before each cut's points are added.
    game::LevelHooks::checkCombo = [&](const Vec3&) { return ++levelCombos * 10; };
    game::LevelHooks::checkScoreAndScore = [&](int32_t s) { checkedScores.push_back(s); };

    // Level scene with the goal keeper only: its points are scored.
    Load("Level1-1");
    Fruit().GetComponent<game::FruitScript>()->OnCollisionEnter(LineCollider());
    Fruit().GetComponent<game::FruitScript>()->OnCollisionEnter(LineCollider());
    EXPECT_EQ(Score(), 30);
    EXPECT_EQ(checkedScores, (std::vector<int>{0, 10}));
    EXPECT_EQ(tw.ErrorCount(), 0);

    // Both counters: the level's still runs, the classic one's points are scored.
    scene.comboTimer = 0;
    Load("Level1-2");
    checkedScores.clear();
    Fruit().GetComponent<game::FruitScript>()->OnCollisionEnter(LineCollider());
    // The third call returned 30, but those points are dropped: the score below is the classic
    // counter's single point.
    EXPECT_EQ(levelCombos, 3);
    EXPECT_EQ(checkedScores, std::vector<int>{0});
    EXPECT_EQ(Score(), 1);
}

TEST_F(FruitTest, ChainComboTimings) {
    struct Case {
        const char* label;
        std::vector<int> frames;  // cut moments, in frames of 1/60 s after the load
        std::vector<int> points;
        std::vector<std::string> texts;
    };
    // In the first case the gaps are 18 frames (0.3 s), within the 0.5 s timer, then 54 frames
    // (0.9 s), which starts a new chain. Captions give the number of cuts, not the points: the
    // third cut pays 4 and shows +3. In the second case a first cut 0.2 s after the load already
    // falls within the timer, so it shows a caption though it pays only 1.
    const std::vector<Case> cases = {
        {"2.0 2.3 2.6 3.5", {120, 138, 156, 210}, {1, 2, 4, 1}, {"COMBO +2!!", "COMBO +3!!"}},
        {"first cut at 0.2", {12}, {1}, {"COMBO +1!!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scene.comboTimer = 0.5f;
        // `Load` is not used because its extra step would shift each cut by one frame.
        tw.LoadCodeScene("Classique", [this](World& w) { scene.Build(w); });
        int frame = 0;
        std::vector<int> points;
        std::vector<std::string> texts;
        for (int at : c.frames) {
            // Steps only the difference from the previous cut, so the frames of a case must be in
            // ascending order.
            tw.Step(at - frame);
            frame = at;
            points.push_back(game::ClassicComboCounter::Instance->CheckCombo({0, 0, 0}));
            for (auto& t : FloatingTexts()) texts.push_back(t);
            // A text lives for a second, longer than the 0.3 s between chained cuts. Without this,
            // the next round would collect the same caption again.
            for (auto* e : PlayScene::Named(tw.world(), "Floating")) tw->Destroy(e);
        }
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(FruitTest, ComboTimerZeroNeverChains) {
    scene.comboTimer = 0;
    Load("Classique");
    // All three cuts fall in the same frame, the shortest gap possible, and still none may chain
    // when the timer is zero.
    for (int i = 0; i < 3; ++i) Fruit().GetComponent<game::FruitScript>()->OnCollisionEnter(LineCollider());
    EXPECT_EQ(Score(), 3);
    EXPECT_EQ(FloatingTexts().size(), 3u);  // the cuts' own empty texts only
}

TEST_F(FruitTest, BombCostsOneLifeWhateverTheNumberOfLineColliders) {
    Load("Classique");
    auto& bomb = scene.Spawn(tw.world(), *scene.bomb, {0, 1, 0});
    Ref<Entity> bombRef = &bomb;
    auto* script = bomb.GetComponent<game::Bomb>();
    const size_t soundsBefore = AudioListener::OneShotLog().size();

    // A "Line" object without the swipe line does not set it off.
    auto& fake = tw->CreateEntity("FakeLine");
    fake.SetTag("Line");
    script->OnTriggerEnter(fake.AddComponent<BoxCollider>());
    EXPECT_EQ(script->Explosions(), 0);

    // The bomb stays in the world until the next step, so the second and third contacts reach a
    // bomb that has already exploded. They must add no life loss, effect or sound.
    for (int i = 0; i < 3; ++i) script->OnTriggerEnter(LineCollider());
    EXPECT_EQ(script->Explosions(), 1);
    EXPECT_EQ(scene.gm->lifePoint, 2);
    EXPECT_EQ(PlayScene::Named(tw.world(), "BombFx").size(), 1u);
    EXPECT_EQ(AudioListener::OneShotLog().size(), soundsBefore + 1);
    tw.Step();
    EXPECT_FALSE(bombRef);
    tw.StepSeconds(1.1);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "BombFx").empty());
}

TEST_F(FruitTest, SolidBombOnTheLineOnlyLogsAndTheLineRemovesIt) {
    Load("Classique");
    auto& bomb = scene.Spawn(tw.world(), *scene.bomb, {0, 1, 0});
    Ref<Entity> bombRef = &bomb;
    auto& other = tw->CreateEntity("Apple");
    Ref<Entity> otherRef = &other;
    auto& otherBox = other.AddComponent<BoxCollider>();

    bomb.GetComponent<game::Bomb>()->OnCollisionEnter(LineCollider());
    EXPECT_TRUE(tw.Logged("collision"));
    auto* lineCreator = scene.line->GetComponent<game::LineCreator>();
    // The bomb's own callback only logs; its removal comes from the line's callback. That one is
    // also given an untagged box, which must survive, and neither path costs a life.
    lineCreator->OnCollisionEnter(PlayScene::ColliderOf(bomb));
    lineCreator->OnCollisionEnter(otherBox);
    tw.Step();
    EXPECT_FALSE(bombRef);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(scene.gm->lifePoint, 3);
}

TEST_F(FruitTest, FallZoneCostsALifeOnEveryEntryOfAFruitTag) {
    Load("Classique");
    auto& zone = tw->CreateEntity("Fall").AddComponent<game::FallTrigger>();
    auto& fruit = tw->CreateEntity("Falling");
    fruit.SetTag("Fruit");
    auto& box = fruit.AddComponent<BoxCollider>();
    auto& other = tw->CreateEntity("Other").AddComponent<BoxCollider>();
    // The zone does not remember what has entered. The same tagged box counts twice and the
    // untagged one not at all, so lives go 3 - 2 = 1.
    zone.OnTriggerEnter(box);
    zone.OnTriggerEnter(other);
    zone.OnTriggerEnter(box);
    EXPECT_EQ(scene.gm->lifePoint, 1);
}

TEST_F(FruitTest, SplashFadesByStepsAndFloatingTextRises) {
    Load("Classique");
    auto& splash = scene.Spawn(tw.world(), *scene.splash, {0, 0, 0});
    auto& text = scene.Spawn(tw.world(), *scene.floating, {0, 0, 0});
    tw.Step();
    EXPECT_NEAR(splash.GetTransform().LocalPosition().y, 0.5f, 1e-5);
    EXPECT_NEAR(text.GetTransform().LocalPosition().y, 0.5f, 1e-5);
    auto* picture = splash.GetComponent<SpriteRenderer>();
    const float start = picture->color.a;
    EXPECT_GE(start, 0.3f);
    EXPECT_LE(start, 0.5f);
    // The starting alpha is drawn between 0.3 and 0.5, so a fixed value is set to make the
    // following steps predictable.
    picture->color.a = 0.45f;
    tw.StepSeconds(0.15);  // look between the fade steps
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        tw.StepSeconds(0.3);
        alphas.push_back(picture->color.a);
    }
    // Each step takes off 0.1, so 0.45 becomes 0.35, 0.25, 0.15 and 0.05. The last value repeats
    // because the fade stops before alpha would fall below zero.
    const std::vector<float> expected = {0.35f, 0.25f, 0.15f, 0.05f, 0.05f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-4) << i;
    EXPECT_TRUE(PlayScene::Named(tw.world(), "Floating").empty());  // one second is up
    Ref<Entity> splashRef = &splash;
    tw.StepSeconds(9);
    EXPECT_FALSE(splashRef);
}

// A combo text that would cover one still shown goes up above it; a cut's own empty text and a
// text elsewhere stay where they are spawned.
TEST_F(FruitTest, ComboTextsInARowStackInsteadOfOverlapping) {
    Load("Classique");
    auto y = [](Entity* e) { return e->GetTransform().Position().y; };
    game::cut::ShowFloatingText(tw.world(), scene.floating, {0, 0, 0}, "COMBO +2!!", "test");
    tw.Step();  // the first one lifts itself
    game::cut::ShowFloatingText(tw.world(), scene.floating, {0.3f, 0.1f, 0}, "COMBO +3!!", "test");
    // Spawned in the same frame as the text before it, which has not lifted itself yet. Stacking
    // must therefore work between two new texts as well as above one that has already risen.
    game::cut::ShowFloatingText(tw.world(), scene.floating, {0.3f, 0.1f, 0}, "COMBO +4!!", "test");
    game::cut::ShowFloatingText(tw.world(), scene.floating, {0.3f, 0.1f, 0}, "", "test");
    game::cut::ShowFloatingText(tw.world(), scene.floating, {60, 0, 0}, "COMBO +2!!", "test");
    tw.Step();
    const auto texts = PlayScene::Named(tw.world(), "Floating");
    ASSERT_EQ(texts.size(), 5u);
    const auto* label = texts[0]->GetComponentInChildren<TextMesh>();
    // The height of one line of text, and so the smallest vertical distance at which two captions
    // do not overlap.
    const float height = static_cast<float>(label->fontSize) * label->characterSize;
    EXPECT_NEAR(y(texts[0]), 0.5f, 1e-4);
    EXPECT_GE(y(texts[1]) - y(texts[0]), height);
    EXPECT_GE(y(texts[2]) - y(texts[1]), height);
    // The empty text starts at 0.1 and gets only the usual lift of 0.5, although captions are
    // shown around it.
    EXPECT_NEAR(y(texts[3]), 0.6f, 1e-4);
    EXPECT_NEAR(y(texts[4]), 0.5f, 1e-4);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

TEST_F(FruitTest, BlastWallJoltsTheCameraOnceAndLeavesTheBombAlone) {
    Load("Classique");
    // A bare entity is enough, as the test looks only at the number, place and lifetime of the
    // blasts.
    auto blast = std::make_shared<CodeTemplate>(
        "Blast", [](World& w, Entity* parent) -> Entity& { return w.CreateEntity("Blast", parent); });
    auto& wall = tw->CreateEntity("Wall");
    wall.AddComponent<BoxCollider>();
    auto& vfx = wall.AddComponent<game::BoombVFX>();
    vfx.blast = blast;
    tw.Step();  // its first frame takes the main camera's shake
    auto* shake = scene.camera->GetComponent<game::CameraShake>();
    ASSERT_EQ(game::CameraShake::instance.Get(), shake);

    auto& apple = tw->CreateEntity("Apple");
    // A collider that is not a bomb must cause neither a blast nor a jolt, so the camera is still
    // at its starting place when the bomb hits.
    vfx.OnCollisionEnter(apple.AddComponent<BoxCollider>());
    EXPECT_TRUE(PlayScene::Named(tw.world(), "Blast").empty());
    EXPECT_EQ(scene.camera->GetTransform().LocalPosition(), Vec3(0, 0, -10));

    auto& bomb = scene.Spawn(tw.world(), *scene.bomb, {3, 4, 0});
    Ref<Entity> bombRef = &bomb;
    vfx.OnCollisionEnter(PlayScene::ColliderOf(bomb));
    auto blasts = PlayScene::Named(tw.world(), "Blast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->GetTransform().Position(), Vec3(3, 4, 0));
    // One step: a random offset within the magnitude, kept; the duration less this frame.
    EXPECT_EQ(shake->OriginalPosition(), Vec3(0, 0, -10));
    const Vec3 jolted = scene.camera->GetTransform().LocalPosition();
    EXPECT_NE(jolted, Vec3(0, 0, -10));
    EXPECT_LE(glm::length(jolted - Vec3(0, 0, -10)), 0.1f + 1e-5f);
    EXPECT_NEAR(shake->screenShakeDuration, 0.9f - Time::DeltaTime(), 1e-6);
    EXPECT_FLOAT_EQ(shake->screenShakeMagnitude, 0.1f);
    tw.StepSeconds(1);
    EXPECT_EQ(scene.camera->GetTransform().LocalPosition(), jolted);  // no per-frame behaviour
    EXPECT_TRUE(bombRef);
    EXPECT_EQ(scene.gm->lifePoint, 3);
    // 1 + 4.1 = 5.1 s after the hit, the blast has been removed.
    tw.StepSeconds(4.1);
    EXPECT_TRUE(PlayScene::Named(tw.world(), "Blast").empty());

    // A step of no length stops the shake where the object stands now.
    shake->Shake(0, 1);
    EXPECT_EQ(shake->screenShakeDuration, 0);
    EXPECT_EQ(scene.camera->GetTransform().LocalPosition(), jolted);
}
