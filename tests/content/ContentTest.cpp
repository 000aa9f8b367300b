// The game's own content run through the real executable, headless: every scene of the build
// list, the content check, scripted games and screenshots of the menu and of play.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "engine/scene/FieldCodec.h"
#include "support/Swipes.h"

namespace fs = std::filesystem;

namespace {

struct ExeRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

ExeRun Fruitslice(const std::string& args) {
    const std::string cmd = Quote(FRUITSLICE_EXE) + " --content " + Quote(FRUITSLICE_CONTENT_DIR) + " " + args + " 2>&1";
    ExeRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
    const int rc = pclose(pipe);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

// A fresh data folder per test, removed afterwards.
class DataDir {
  public:
    DataDir() {
        path_ = fs::temp_directory_path() / ("fruitslice-content-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~DataDir() { fs::remove_all(path_); }
    std::string str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void WritePrefs(const engine::Json& prefs) const { std::ofstream(File("prefs.json")) << prefs.dump(); }
    engine::Json Prefs() const {
        std::ifstream in(File("prefs.json"));
        if (!in) return engine::Json::object();
        return engine::Json::parse(in, nullptr, false);
    }

  private:
    static inline int counter_ = 0;
    fs::path path_;
};

engine::Json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return engine::Json::parse(in, nullptr, false);
}

std::vector<std::string> BuildList() {
    std::vector<std::string> names;
    const auto build = ReadJson(fs::path(FRUITSLICE_CONTENT_DIR) / "build.json");
    for (const auto& s : build["scenes"]) names.push_back(fs::path(s.get<std::string>()).stem().string());
    return names;
}

engine::Json Scene(const std::string& name) { return ReadJson(fs::path(FRUITSLICE_CONTENT_DIR) / "scenes" / (name + ".json")); }

// Calls `f(component, path)` for every component of a scene, depth first.
template <typename F>
void EachComponent(const engine::Json& entities, const std::string& parent, F&& f) {
    for (const auto& e : entities) {
        const std::string path = parent.empty() ? e["name"].get<std::string>() : parent + "/" + e["name"].get<std::string>();
        for (const auto& c : e.value("components", engine::Json::array())) f(c, path);
        EachComponent(e.value("children", engine::Json::array()), path, f);
    }
}

// The actions bound to a button's click, as "Type.Method".
std::vector<std::string> ClickActions(const engine::Json& button) {
    std::vector<std::string> out;
    for (const auto& a : button["fields"].value("onClick", engine::Json::array())) {
        const std::string target = a["target"].get<std::string>();
        const auto colon = target.find(':');
        out.push_back((colon == std::string::npos ? std::string("Entity") : target.substr(colon + 1)) + "." +
                      a["method"].get<std::string>());
    }
    return out;
}

using testing_support::Swipes;

// Runs `scene` headless for `seconds` with `script` as its scripted input, the store in `data`.
ExeRun PlayScripted(DataDir& data, const std::string& scene, int seconds, int seed, const std::string& script) {
    { std::ofstream(data.File("input.txt")) << script; }
    return Fruitslice("--headless --scene " + Quote(scene) + " --seconds " + std::to_string(seconds) + " --seed " +
                      std::to_string(seed) + " --fail-on-error --data-dir " + Quote(data.str()) + " --input " +
                      Quote(data.File("input.txt")));
}

int64_t IntOr0(const engine::Json& j, const char* key) {
    return j.contains(key) && j[key].is_number_integer() ? j[key].get<int64_t>() : 0;
}

// Distinct colours of a PNG (at most `cap` counted).
size_t DistinctColours(const std::string& path, size_t cap = 5000) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    std::set<uint32_t> colours;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && colours.size() < cap; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) colours.insert(row[x]);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return colours.size();
}

}  // namespace

TEST(Content, CheckContentPasses) {
    const ExeRun run = Fruitslice("--check-content");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("0 content error(s)"), std::string::npos) << run.output;
}

TEST(Content, BuildListHasEveryScene) {
    const auto names = BuildList();
    ASSERT_EQ(names.size(), 44u);
    EXPECT_EQ(names[0], "Boot");
    EXPECT_EQ(names[1], "Classique");
    EXPECT_EQ(names[2], "Minuteur");
    EXPECT_EQ(names[3], "Niveau1");
    EXPECT_EQ(names[4], "IntroStory");
    EXPECT_EQ(names[5], "Level1-1");
    EXPECT_EQ(names[16], "Level1-12");
    EXPECT_EQ(names[40], "Level3-12");
    EXPECT_EQ(names[41], "MainMenu");
    EXPECT_EQ(names[42], "SettingsMenu");
    EXPECT_EQ(names[43], "Level1");
}

// Every scene runs ten seconds without an error. A level is entered as the map enters it,
// with its chapter and level stored.
TEST(Content, EverySceneRunsTenSeconds) {
    const auto names = BuildList();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        DataDir data;
        if (i >= 5 && i <= 40)
            data.WritePrefs({{"CurrentPlayingChapter", static_cast<int>((i - 5) / 12 + 1)},
                             {"CurrentPlayingLevel", static_cast<int>((i - 5) % 12 + 1)}});
        const ExeRun run = Fruitslice("--headless --scene " + Quote(name) + " --seconds 10 --fail-on-error --data-dir " +
                                   Quote(data.str()));
        EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
    }
}

// A level knows which level it is only from what the map stored, so nothing inside a level loads
// another level; the way back to the map lets time run first (the panels it leaves are frozen).
TEST(Content, LevelsFollowTheCampaignRules) {
    for (int c = 1; c <= 3; ++c)
        for (int l = 1; l <= 12; ++l) {
            const std::string name = "Level" + std::to_string(c) + "-" + std::to_string(l);
            int starCounters = 0, toMap = 0;
            EachComponent(Scene(name)["entities"], "", [&](const engine::Json& comp, const std::string& path) {
                const std::string type = comp["type"];
                EXPECT_NE(type, "ClassicComboCounter") << name << ": " << path;
                if (type == "StarCounter") {
                    ++starCounters;
                    EXPECT_GT(comp["fields"].value("comboTimer", 0.0), 0.0) << name;
                }
                if (type != "Button") return;
                const auto actions = ClickActions(comp);
                for (size_t i = 0; i < actions.size(); ++i) {
                    const std::string& a = actions[i];
                    EXPECT_EQ(a.rfind("LevelChanger.", 0), std::string::npos) << name << ": " << path << " " << a;
                    EXPECT_EQ(a.rfind("MainMenu.Level", 0), std::string::npos) << name << ": " << path << " " << a;
                    if (a == "NextLevel.nextLevel") {
                        ++toMap;
                        EXPECT_TRUE(i > 0 && actions[i - 1] == "PauseMenu.Resume") << name << ": " << path;
                    }
                }
            });
            EXPECT_EQ(starCounters, 1) << name;
            EXPECT_EQ(toMap, 2) << name << ": the win and game-over panels lead back to the map";
        }
}

// Each level button of the map loads its own level through the menu's handler.
TEST(Content, MapButtonsLoadTheirLevel) {
    int buttons = 0;
    EachComponent(Scene("Level1")["entities"], "", [&](const engine::Json& comp, const std::string& path) {
        if (comp["type"] != "Button") return;
        const auto slash = path.rfind('/');
        const std::string leaf = path.substr(slash + 1);
        int c = 0, l = 0;
        if (std::sscanf(leaf.c_str(), "Level%d-%dButton", &c, &l) != 2) return;
        ++buttons;
        const std::string expected = c == 1 ? "MainMenu.Level" + std::to_string(l)
                                            : "MainMenu.Level" + std::to_string(c) + "_" + std::to_string(l);
        EXPECT_EQ(ClickActions(comp), (std::vector<std::string>{"PlaySound.buttonSoundVFX", expected})) << path;
    });
    EXPECT_EQ(buttons, 36);
}

// Two minutes of the wave mode: swipes across the launch area cut fruit and store a best score, a
// pause is resumed through its slide, and each game that ends (bombs or misses) is replayed from
// its game-over panel, with the points and a tenth as experience banked.
TEST(Content, ScriptedWaveGame) {
    DataDir data;
    // Clicks fall between two swipes (swipe i is held from 1 + 0.7 i for half a second).
    auto between = [](int swipe) { return std::to_string(1.0 + 0.7 * swipe + 0.6); };
    std::string script = "0.3 click HUD/WelcomePanel/Window/Jouer\n" + between(7) + " click HUD/TopBar/Pause\n" +
                         between(9) + " click HUD/PausePanel/Window/Reprendre\n";
    for (int swipe = 40; swipe < 170; swipe += 40)
        script += between(swipe) + " click HUD/GameOverPanel/Window/Rejouer\n" + between(swipe + 1) +
                  " click HUD/WelcomePanel/Window/Jouer\n";
    const ExeRun run = PlayScripted(data, "Classique", 120, 7, Swipes(1.0, 120.0, script));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto prefs = data.Prefs();
    const int64_t best = IntOr0(prefs, "Classique");
    EXPECT_GT(best, 0) << prefs.dump();
    // Only a finished game banks its score, so more points than the best show the replays ended
    // too; each game banks a tenth of its score as experience, each finished wave as many
    // experience points as coins.
    EXPECT_GT(IntOr0(prefs, "Points"), best) << prefs.dump();
    const int64_t waveXp = IntOr0(prefs, "Xp") - IntOr0(prefs, "Coin");
    EXPECT_GE(waveXp, 0) << prefs.dump();
    EXPECT_LE(waveXp, IntOr0(prefs, "Points") / 10) << prefs.dump();
}

TEST(Content, ScriptedTimerGame) {
    DataDir data;
    const ExeRun run = PlayScripted(data, "Minuteur", 75, 3,
                                    Swipes(1.5, 40.0,
                                           "0.3 click Canvas/PanelMinuteurSetting/Window/Plus\n"
                                           "0.8 click Canvas/PanelMinuteurSetting/Window/Demarrer\n"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GT(IntOr0(data.Prefs(), "Highscore"), 0) << data.Prefs().dump();
}

// The mission starts only from its start button (no lives before it): cuts store the scene's best
// score and the game over credits half of it to the second balance.
TEST(Content, ScriptedMission) {
    DataDir data;
    const ExeRun run =
        PlayScripted(data, "Niveau1", 60, 5, Swipes(1.0, 60.0, "0.3 click Canvas/StartPanel/Window/Commencer\n"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto prefs = data.Prefs();
    const int64_t best = IntOr0(prefs, "Niveau1");
    EXPECT_GT(best, 0) << prefs.dump();
    EXPECT_EQ(IntOr0(prefs, "Money"), best / 2) << prefs.dump();
}

// The first level: play stands still while the goal panel is up; once it is closed, swipes earn
// at least one star (stored under "Star").
TEST(Content, ScriptedLevel) {
    for (const bool closeGoals : {true, false}) {
        DataDir data;
        data.WritePrefs({{"CurrentPlayingChapter", 1}, {"CurrentPlayingLevel", 1}});
        const ExeRun run = PlayScripted(data, "Level1-1", 60, 5,
                                        Swipes(1.0, 60.0, closeGoals ? "0.3 click HUD/GoalPanel/Window/Jouer\n" : ""));
        ASSERT_EQ(run.status, 0) << run.output;
        const auto prefs = data.Prefs();
        if (closeGoals) {
            ASSERT_TRUE(prefs.contains("Star")) << prefs.dump();
            EXPECT_NE(prefs["Star"].get<std::string>().find("star_"), std::string::npos) << prefs.dump();
        } else {
            EXPECT_FALSE(prefs.contains("Star")) << prefs.dump();
            EXPECT_EQ(IntOr0(prefs, "Level1-1"), 0) << prefs.dump();
        }
    }
}

// The music slider dragged from 1 to 0.3 (its row spans x 920..1420 at y 730 of the screen):
// the music volume is stored under its own key, the master volume keeps its own.
TEST(Content, ScriptedSettingsMenu) {
    DataDir data;
    const ExeRun run = PlayScripted(data, "SettingsMenu", 3, 1,
                                    "1.0 down 0.7396 0.6759\n1.1 move 0.65 0.6759\n1.2 move 0.5573 0.6759\n1.3 up\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto prefs = data.Prefs();
    ASSERT_TRUE(prefs.contains("MusicVol")) << prefs.dump();
    EXPECT_NEAR(prefs["MusicVol"].get<double>(), 0.3, 0.01);
    EXPECT_DOUBLE_EQ(prefs.value("musicVolume", -1.0), 1.0);
}

// The story's dialogue box really drawn: Maître Kaki's portrait above the panel's left corner,
// the dark panel along the bottom and the line's white letters on it.
TEST(Content, IntroStoryDialogueIsDrawn) {
    DataDir data;
    std::ofstream(data.File("input.txt")) << "0.3 click Canvas/IntroCard/Window/Commencer\n"
                                             "3.0 click DialogueBox/Panel/Next\n";
    const ExeRun run = Fruitslice("--headless --scene IntroStory --seconds 4.5 --fail-on-error --data-dir " +
                                  Quote(data.str()) + " --input " + Quote(data.File("input.txt")) +
                                  " --screenshot " + Quote(data.File("shot.png")));
    ASSERT_EQ(run.status, 0) << run.output;
    SDL_Surface* loaded = IMG_Load(data.File("shot.png").c_str());
    ASSERT_TRUE(loaded);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 1920);
    ASSERT_EQ(s->h, 1080);
    // Pixels of a region (top-down rows) that pass `test`.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    SDL_LockSurface(s);
    const int orange = count(220, 700, 400, 920, [](int r, int g, int b) { return r > 200 && g > 70 && g < 170 && b < 70; });
    const int dark = count(400, 900, 1500, 1040, [](int r, int g, int b) { return r < 40 && g < 45 && b < 60; });
    const int letters = count(300, 780, 1700, 900, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    EXPECT_GT(orange, 10000) << "the portrait";
    EXPECT_GT(dark, 100000) << "the panel";
    EXPECT_GT(letters, 1500) << "the typed line";
}

// The menu's first drawn frame shows no purchase panel: it hides itself before anything is drawn.
TEST(Content, TheMenusFirstDrawnFrameShowsNoPurchasePanel) {
    DataDir data;
    const ExeRun run = Fruitslice("--headless --frames 2 --fail-on-error --data-dir " + Quote(data.str()) +
                                  " --ui-dump " + Quote(data.File("dump.json")));
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(data.File("dump.json")));
    EXPECT_EQ(dump["scene"], "MainMenu");
    for (const auto& e : dump["elements"])
        EXPECT_EQ(e["path"].get<std::string>().find("BuyItemPanel"), std::string::npos);
}

// Offscreen screenshots are really drawn: many colours, not a blank frame.
TEST(Content, ScreenshotsAreDrawn) {
    struct Shot {
        std::string scene, input;
        double seconds;
    };
    const std::vector<Shot> shots = {
        {"MainMenu", "", 1.0},
        // In play: the welcome panel closed and a swipe under way when the frame is taken.
        {"Classique", Swipes(1.0, 3.2, "0.3 click HUD/WelcomePanel/Window/Jouer\n"), 3.1},
        {"Minuteur", "", 1.0},
        {"Niveau1", "", 1.0},
        {"Level1", "0.3 click Canvas/Chapter1Button\n", 1.0},
        {"Level1-1", "", 1.0},
        {"SettingsMenu", "", 1.0},
    };
    for (const auto& shot : shots) {
        DataDir data;
        std::string args = "--headless --scene " + shot.scene + " --seconds " + std::to_string(shot.seconds) +
                           " --data-dir " + Quote(data.str()) + " --screenshot " + Quote(data.File("shot.png"));
        if (!shot.input.empty()) {
            std::ofstream(data.File("input.txt")) << shot.input;
            args += " --input " + Quote(data.File("input.txt"));
        }
        const ExeRun run = Fruitslice(args);
        ASSERT_EQ(run.status, 0) << shot.scene << ":\n" << run.output;
        EXPECT_GT(DistinctColours(data.File("shot.png")), 200u) << shot.scene;
    }
}

namespace {

// Pixels of a PNG between rows y0 and y1 (from the top) that are strongly red.
int RedPixels(const std::string& path, int y0, int y1) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int count = 0;
    SDL_LockSurface(s);
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + 4 * x;
            if (p[0] > 200 && p[1] < 120 && p[2] < 120) ++count;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return count;
}

// The entries of a scene's skin grid, with the grid's own path taken out of their references.
engine::Json SkinGridEntries(const std::string& scene, const std::string& gridPath) {
    engine::Json node;
    engine::Json level = Scene(scene)["entities"];
    std::string rest = gridPath;
    while (!rest.empty()) {
        const std::string name = rest.substr(0, rest.find('/'));
        rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
        node = engine::Json();
        for (const auto& e : level)
            if (e["name"] == name) node = e;
        if (node.is_null()) return node;
        level = node.value("children", engine::Json::array());
    }
    std::string text = node["children"].dump();
    for (size_t at; (at = text.find("#" + gridPath)) != std::string::npos;)
        text.replace(at, gridPath.size() + 1, "#GRID");
    return engine::Json::parse(text);
}

}  // namespace

// The main menu's shop opened by its button, a blade bought with the coins in the store, equipped
// in the inventory and shown on the swipe line of a level (red and orange instead of white and blue).
TEST(Content, ScriptedShopInventoryAndLevel) {
    const std::string shop = "PersistentContainer/Shop/ShopCanvas/ShopPanel/Window/";
    const std::string buy = "0.5 click Canvas/Boutique\n1.0 click " + shop +
                            "Scroll/Viewport/ItemContainer/ShopRow/Buy\n1.5 click " + shop + "Close\n";
    // The second inventory row (Red Blade, after the Classic Blade owned from the start).
    const std::string equip =
        "2.0 click Canvas/Inventaire\n2.5 down 0.692 0.403\n2.55 up\n"
        "3.0 click PersistentContainer/Inventory/InventoryCanvas/InventoryPanel/Window/Close\n";
    std::ostringstream play;
    play << "3.5 click Canvas/Modes/Campagne\n5.0 click Canvas/Chapter1Button\n"
            "5.5 click Canvas/Chapter1Levels/Levels/Level1-1Button\n7.0 click HUD/GoalPanel/Window/Jouer\n";
    for (int k = 0; k < 25; ++k)
        play << 7.6 + k / 60.0 << (k ? " move " : " down ") << 0.2 + 0.6 * k / 40 << " 0.6\n";

    int red[2] = {0, 0};
    for (const bool equipped : {true, false}) {
        DataDir data;
        data.WritePrefs({{"Coin", 150}});
        { std::ofstream(data.File("input.txt")) << buy << (equipped ? equip : "") << play.str(); }
        const std::string shot = data.File("level.png");
        const ExeRun run =
            Fruitslice("--headless --seconds 8.05 --seed 3 --fail-on-error --data-dir " + Quote(data.str()) +
                       " --input " + Quote(data.File("input.txt")) + " --screenshot " + Quote(shot));
        ASSERT_EQ(run.status, 0) << run.output;
        const auto prefs = data.Prefs();
        EXPECT_EQ(IntOr0(prefs, "Coin"), 50) << prefs.dump();
        EXPECT_EQ(prefs.value("BoughtItems", ""), "[\"Red Blade\"]") << prefs.dump();
        EXPECT_EQ(prefs.value("EquipItems", "").find("\"Red Blade\"") != std::string::npos, equipped)
            << prefs.dump();
        // The sky band the swipe crosses: no red there but the blade's line.
        red[equipped ? 0 : 1] = RedPixels(shot, 200, 600);
    }
    EXPECT_GT(red[0], 20) << red[0];
    EXPECT_EQ(red[1], 0) << red[1];
}

namespace {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The pixels of a PNG, read once.
class Picture {
  public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return s_ != nullptr; }
    int Width() const { return s_ ? s_->w : 0; }
    int Height() const { return s_ ? s_->h : 0; }
    Rgba At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    SDL_Surface* s_ = nullptr;
};

bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

// The menu's background covers the whole frame at any window shape: no pixel of the camera's
// own colour (#203040) shows along the frame's edges.
TEST(Content, TheMenuBackgroundCoversTheWholeFrameAtEveryWindowShape) {
    const Rgba camera{0x20, 0x30, 0x40, 255};
    for (const auto& [size, width, height] : {std::tuple{std::string(), 1920, 1080}, std::tuple{std::string("1024x768"), 1024, 768},
                                              std::tuple{std::string("2560x1080"), 2560, 1080}}) {
        DataDir data;
        const ExeRun run = Fruitslice("--headless --scene MainMenu --seconds 1 --data-dir " + Quote(data.str()) +
                                      (size.empty() ? "" : " --size " + size) + " --screenshot " +
                                      Quote(data.File("shot.png")));
        ASSERT_EQ(run.status, 0) << run.output;
        Picture shot(data.File("shot.png"));
        ASSERT_TRUE(shot.Ok());
        EXPECT_EQ(shot.Width(), width);
        EXPECT_EQ(shot.Height(), height);
        int uncovered = 0;
        for (int x = 0; x < shot.Width(); x += 2)
            for (int y : {0, shot.Height() - 1}) uncovered += Near(shot.At(x, y), camera, 6);
        for (int y = 0; y < shot.Height(); y += 2)
            for (int x : {0, shot.Width() - 1}) uncovered += Near(shot.At(x, y), camera, 6);
        EXPECT_EQ(uncovered, 0) << (size.empty() ? "default size" : size);
    }
}

// The goal panel's window (900 x 700 around the centre of a 1920x1080 frame, so its top-left
// corner is at (510, 190)) keeps its picture's rounded corner at its drawn size: just inside the
// corner the dark frame shows, where a picture stretched whole would still be round and clear.
TEST(Content, TheGoalPanelKeepsItsRoundedCornersAtTheirDrawnSize) {
    DataDir data;
    const ExeRun run = Fruitslice("--headless --scene Level1-1 --seconds 1 --data-dir " + Quote(data.str()) +
                                  " --screenshot " + Quote(data.File("shot.png")));
    ASSERT_EQ(run.status, 0) << run.output;
    Picture shot(data.File("shot.png"));
    ASSERT_TRUE(shot.Ok());
    const Rgba frame{0x10, 0x15, 0x18, 255};  // the panel picture's outer rim
    EXPECT_TRUE(Near(shot.At(525, 205), frame, 12));
    EXPECT_TRUE(Near(shot.At(1394, 874), frame, 12));  // the opposite corner
    EXPECT_FALSE(Near(shot.At(511, 191), frame, 12));  // the corner itself is cut round
    EXPECT_TRUE(Near(shot.At(960, 194), frame, 12));    // the top edge keeps its thickness
    EXPECT_FALSE(Near(shot.At(960, 215), frame, 12));
}

// Key C in the main menu erases the store, and the store as it was is kept beside it.
TEST(Content, KeyCInTheMainMenuKeepsACopyOfTheErasedStore) {
    DataDir data;
    data.WritePrefs({{"Money", 1200}, {"Coin", 75}});
    { std::ofstream(data.File("input.txt")) << "0.5 key c\n"; }
    const ExeRun run = Fruitslice("--headless --seconds 1 --fail-on-error --data-dir " + Quote(data.str()) +
                                  " --input " + Quote(data.File("input.txt")));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(data.str()))
        if (e.path().filename().string().rfind("prefs.json.erased-", 0) == 0) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u) << run.output;
    const auto kept = ReadJson(copies[0]);
    EXPECT_EQ(IntOr0(kept, "Money"), 1200);
    EXPECT_EQ(IntOr0(kept, "Coin"), 75);
    EXPECT_NE(run.output.find(copies[0].string()), std::string::npos) << run.output;
    EXPECT_FALSE(data.Prefs().contains("Money")) << data.Prefs().dump();
}

// The skin numbers are the entries' places in the grid, so every copy lists the same entries in
// the same order; the registry needs a free line and a free bomb, and every entry active.
TEST(Content, SkinGridCopiesMatch) {
    const auto boot = SkinGridEntries("Boot", "LoadingCanvas/SkinGrid");
    const auto menu =
        SkinGridEntries("MainMenu", "SkinShopCanvas/SkinShopPanel/Window/Scroll/Viewport/SkinGrid");
    ASSERT_TRUE(boot.is_array());
    ASSERT_EQ(boot.size(), 12u);
    EXPECT_EQ(boot, menu);
    bool freeLine = false, freeBomb = false;
    for (const auto& entry : boot) {
        EXPECT_TRUE(entry.value("active", true)) << entry["name"];
        for (const auto& c : entry["components"]) {
            const bool isFree = c.contains("fields") && c["fields"].value("isUnlockedAtStart", false);
            freeLine |= c["type"] == "LineItem" && isFree;
            freeBomb |= c["type"] == "BombItem" && isFree;
            if (c["type"] == "BackgroundItem") {
                EXPECT_TRUE(isFree) << entry["name"] << ": it has no buy button";
            }
        }
    }
    EXPECT_TRUE(freeLine);
    EXPECT_TRUE(freeBomb);
}

// From the boot scene through the menu into the skin shop: a line bought with seeded "Money" is
// stored in "Accessibles" and stays owned in the next run (which then buys another one).
TEST(Content, ScriptedSkinPurchase) {
    DataDir data;
    data.WritePrefs({{"Money", 1000}});
    const std::string grid = "SkinShopCanvas/SkinShopPanel/Window/Scroll/Viewport/SkinGrid/";
    auto buy = [&](const std::string& skin) {
        std::ofstream(data.File("input.txt")) << "0.5 click SkinShopCanvas/Skins\n"
                                              << "1.0 click " << grid << skin << "/Acheter\n"
                                              << "1.5 click SkinShopCanvas/BuyItemPanel/Window/Accept\n";
        return Fruitslice("--headless --seconds 2 --fail-on-error --data-dir " + Quote(data.str()) +
                          " --input " + Quote(data.File("input.txt")));
    };
    ExeRun run = buy("Skin1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(data.Prefs().value("Accessibles", ""), "0 4 7 8 9 10 11 1 ") << data.Prefs().dump();
    EXPECT_EQ(IntOr0(data.Prefs(), "Money"), 800);
    run = buy("Skin2");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(data.Prefs().value("Accessibles", ""), "0 4 7 8 9 10 11 1 2 ") << data.Prefs().dump();
    EXPECT_EQ(IntOr0(data.Prefs(), "Money"), 500);
}
