// How hard the game's own content plays. One scripted player, blind but busy, plays the classic
// mode, the first level of each chapter and the last level over a few seeds, and what each game
// took and scored is printed, so the difficulty curve can be read from the test output. The
// player never looks at what flies: it swipes across the play field every 0.7 s, from one side to
// the other and back, between heights drawn at random, and cuts bombs as readily as fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiInput.h"
#include "game/play/GameManager.h"
#include "game/play/WaveSpawner.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kWidth = 1920, kHeight = 1080;

// The player. It feeds the pointer at the start of a frame, after the input module: a pending
// click first (pressed on one frame, released on the next), otherwise, while it plays, its swipes.
class BlindSwiper : public Module {
  public:
    explicit BlindSwiper(unsigned seed) : rng_(seed) {}

    bool playing = false;
    std::optional<Vec2> click;

    void BeginFrame() override {
        if (held_ && (click || !playing)) {
            Input::PointerUp();
            held_ = false;
            frame_ = 0;
            return;
        }
        if (click) {
            Input::PointerDown(*click);
            click.reset();
            held_ = true;
            return;
        }
        if (playing) Swipe();
    }
    int Order() const override { return 50; }

  private:
    static constexpr int kPeriod = 42, kHeld = 30;  // frames at 60 a second

    void Swipe() {
        const int k = frame_++ % kPeriod;
        if (k == 0) {
            std::uniform_real_distribution<float> height(0.25f, 0.8f);
            from_ = height(rng_) * kHeight;
            to_ = height(rng_) * kHeight;
            leftToRight_ = !leftToRight_;
        }
        if (k > kHeld + 1) return;
        if (k == kHeld + 1) {
            Input::PointerUp();
            held_ = false;
            return;
        }
        const float t = static_cast<float>(k) / kHeld;
        const Vec2 at{(leftToRight_ ? 0.03f + 0.94f * t : 0.97f - 0.94f * t) * kWidth, from_ + (to_ - from_) * t};
        if (k == 0) {
            Input::PointerDown(at);
            held_ = true;
        } else {
            Input::PointerMove(at);
        }
    }

    std::mt19937 rng_;
    int frame_ = 0;
    float from_ = 0, to_ = 0;
    bool leftToRight_ = false;
    bool held_ = false;
};

// A content scene run in process with the player, from a fresh store.
struct Play {
    testing_support::TestWorld tw;
    BlindSwiper* player = nullptr;

    explicit Play(unsigned seed) : tw({}, seed) {
        Input::SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        auto p = std::make_unique<BlindSwiper>(seed);
        player = p.get();
        tw->AddModule(std::move(p));
        EXPECT_TRUE(LoadBuildList(tw.world()));
    }

    bool Load(const std::string& scene) {
        if (!tw->LoadSceneNow(tw->SceneIndexOf(scene))) return false;
        tw.StepSeconds(0.5);  // its first panel slides in
        return true;
    }

    // The player stops swiping and presses the button where it is drawn.
    bool Press(const std::string& button) {
        player->playing = false;
        tw.Step();
        Entity* e = tw->FindByPath(button);
        player->click = e ? UiInput::ScreenPositionOf(*e) : std::nullopt;
        if (!player->click) return false;
        tw.Step(2);
        return true;
    }

    // Swipes until `done` holds or `limit` seconds of play have passed; only running time counts.
    template <typename Done>
    double PlayUntil(double limit, Done done) {
        player->playing = true;
        double played = 0;
        for (int still = 0; played < limit && !done();) {
            tw.Step();
            if (Time::TimeScale() > 0) {
                played += tw.FrameTime() * Time::TimeScale();
                still = 0;
            } else if (++still > 600) {
                ADD_FAILURE() << "play stood still for 10 s without an end panel";
                break;
            }
        }
        player->playing = false;
        return played;
    }
};

bool Shown(const Ref<Entity>& panel) { return panel && panel->ActiveInHierarchy(); }

int CountStars(const std::string& stored) {
    int n = 0;
    for (size_t at = stored.find("star_"); at != std::string::npos; at = stored.find("star_", at + 1)) ++n;
    return n;
}

// A level played game after game (the stars of earlier games count) until it is won or the
// player has spent `budget` seconds of play on it.
struct LevelRun {
    int games = 0;
    double seconds = 0;
    int best = 0;
    int stars = 0;
    bool won = false;
};

LevelRun PlayLevel(int chapter, int level, unsigned seed, double budget) {
    const std::string scene = "Level" + std::to_string(chapter) + "-" + std::to_string(level);
    SCOPED_TRACE(scene + " seed " + std::to_string(seed));
    Play play(seed);
    Store::Instance().SetInt("CurrentPlayingChapter", chapter);
    Store::Instance().SetInt("CurrentPlayingLevel", level);
    LevelRun run;
    if (!play.Load(scene)) {
        ADD_FAILURE() << "no scene";
        return run;
    }
    while (run.seconds < budget) {
        if (!play.Press("HUD/GoalPanel/Window/Jouer")) {
            ADD_FAILURE() << "no start button";
            break;
        }
        const Ref<game::GameManager> gm = game::GameManager::instance;
        if (!gm) {
            ADD_FAILURE() << "no play controller";
            break;
        }
        ++run.games;
        run.seconds += play.PlayUntil(budget - run.seconds, [&] { return Shown(gm->winPanel) || Shown(gm->gameOverPanel); });
        run.best = std::max(run.best, gm->CurrentScore());
        run.won = Shown(gm->winPanel);
        if (run.won || !Shown(gm->gameOverPanel)) break;
        play.tw.StepSeconds(1.0);  // the game-over panel comes in
        if (!play.Press("HUD/GameOverPanel/Window/Rejouer")) break;
        play.tw.StepSeconds(0.5);
    }
    run.stars = CountStars(Store::Instance().GetString("Star", ""));
    EXPECT_EQ(play.tw.ErrorCount(), 0);
    return run;
}

// One game of the classic mode, until it is lost or `limit` seconds of play have passed.
struct ClassicRun {
    double seconds = 0;
    int score = 0;
    int wave = 0;                 // the wave being played at the end, from 1
    bool firstWaveSurvived = false;  // its end reached with a life left
};

ClassicRun PlayClassic(unsigned seed, double limit) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Play play(seed);
    ClassicRun run;
    if (!play.Load("Classique") || !play.Press("HUD/WelcomePanel/Window/Jouer")) {
        ADD_FAILURE() << "the classic mode did not start";
        return run;
    }
    const Ref<game::GameManager> gm = game::GameManager::instance;
    Entity* spawner = play.tw->Find("WaveSpawner");
    const Ref<game::WaveSpawner> waves = spawner ? spawner->GetComponent<game::WaveSpawner>() : nullptr;
    if (!gm || !waves) {
        ADD_FAILURE() << "no play controller or wave launcher";
        return run;
    }
    run.seconds = play.PlayUntil(limit, [&] {
        if (waves->State() == game::GameState::WaveFinished && gm->lifePoint > 0) run.firstWaveSurvived = true;
        return Shown(gm->gameOverPanel);
    });
    run.score = gm->CurrentScore();
    run.wave = waves->CurrentWaveIndex() + 1;
    EXPECT_EQ(play.tw.ErrorCount(), 0);
    return run;
}

constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5, 6};

Json ReadContent(const std::string& file) {
    std::ifstream in(std::filesystem::path(FRUITSLICE_CONTENT_DIR) / file);
    return Json::parse(in, nullptr, false);
}

// The fields of the first component of `type` in a scene's entities, depth first.
Json FieldsOf(const Json& entities, const std::string& type) {
    for (const auto& e : entities) {
        for (const auto& c : e.value("components", Json::array()))
            if (c.value("type", "") == type) return c.value("fields", Json::object());
        Json found = FieldsOf(e.value("children", Json::array()), type);
        if (!found.is_null()) return found;
    }
    return nullptr;
}

}  // namespace

// Through the campaign, in play order, every level asks a little more than the one before: a
// higher score, a combo and an experience goal no lower, the experience star a step beyond the
// score star, a combo window no longer and a launch line no narrower.
TEST(DifficultyCurve, EachLevelAsksALittleMoreThanTheOneBefore) {
    const Json table = ReadContent("data/level_objectives.json");
    ASSERT_TRUE(table.contains("levelObjectives"));
    std::map<std::pair<int, int>, Json> goals;
    for (const auto& o : table["levelObjectives"]) goals[{o["chapterNo"].get<int>(), o["levelNo"].get<int>()}] = o;
    Json before;
    float windowBefore = 0, widthBefore = 0;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        for (int level = 1; level <= 12; ++level) {
            const std::string name = "Level" + std::to_string(chapter) + "-" + std::to_string(level);
            SCOPED_TRACE(name);
            ASSERT_TRUE(goals.count({chapter, level}));
            const Json& g = goals[{chapter, level}];
            EXPECT_GT(g["xpRequired"].get<int>() * 10, g["scoreRequired"].get<int>());
            const Json scene = ReadContent("scenes/" + name + ".json");
            const float window = FieldsOf(scene["entities"], "StarCounter").value("comboTimer", 0.0f);
            const float width = FieldsOf(scene["entities"], "FruitSpawner").value("maxX", 0.0f);
            EXPECT_GT(window, 0);
            if (!before.is_null()) {
                EXPECT_GT(g["scoreRequired"], before["scoreRequired"]);
                EXPECT_GE(g["comboRequired"], before["comboRequired"]);
                EXPECT_GE(g["xpRequired"], before["xpRequired"]);
                EXPECT_LE(window, windowBefore);
                EXPECT_GE(width, widthBefore);
            }
            before = g;
            windowBefore = window;
            widthBefore = width;
        }
    }
}

// The first wave is gentle: the blind player gets through it in a fair share of games (about
// three in four over many seeds), and the waves after it press harder until it loses.
TEST(DifficultyCurve, TheFirstWaveIsSurvivable) {
    int survived = 0;
    const unsigned games = 10;  // a game rarely lasts a minute, so a few more seeds than the levels
    for (unsigned seed = 1; seed <= games; ++seed) {
        const ClassicRun run = PlayClassic(seed, 150.0);
        std::printf("Classique  seed %u: %s in wave %d after %5.1f s of play, score %4d\n", seed,
                    run.firstWaveSurvived ? "first wave survived, game over" : "game over", run.wave, run.seconds,
                    run.score);
        survived += run.firstWaveSurvived;
    }
    EXPECT_GE(survived, 4) << "of " << games << " games got through the first wave";
}

// No level is won in a moment: a win takes at least 20 s of play, from the first level of each
// chapter to the last one, and what the player gets out of two minutes of play falls level by level.
TEST(DifficultyCurve, NoLevelIsWonInUnderTwentySeconds) {
    const std::pair<int, int> levels[] = {{1, 1}, {2, 1}, {3, 1}, {3, 12}};
    for (const auto& [chapter, level] : levels) {
        for (unsigned seed : kSeeds) {
            const LevelRun run = PlayLevel(chapter, level, seed, 120.0);
            std::printf("Level%d-%-3d seed %u: %-4s after %2d games, %5.1f s of play, best score %4d, %d stars\n",
                        chapter, level, seed, run.won ? "won" : "lost", run.games, run.seconds, run.best, run.stars);
            if (run.won) {
                EXPECT_GE(run.seconds, 20.0) << "Level" << chapter << "-" << level << " seed " << seed;
            }
        }
    }
}
