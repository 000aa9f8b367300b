// The kept music player: cross-fades, the playlist, pause and resume by key, the stored volumes
// and the settings sliders, on the real mixer (dummy driver) with tracks of exact lengths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"
#include "game/sound/AudioController.h"
#include "game/sound/UIController.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"
#include "support/WavFile.h"

using namespace engine;
using game::AudioController;
using testing_support::SetFields;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so fade timers land on the checkpoints

// A content folder of its own with three tracks (3 s, 4 s, 3 s), a short effect, and an optional
// input script; the world is made after the files exist.
class MusicFixture {
  public:
    explicit MusicFixture(const std::string& script = "") {
        dir_ = fs::temp_directory_path() / ("fruitslice-music-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "audio");
        testing_support::WriteWav(dir_ / "audio" / "t1.wav", 3.0);
        testing_support::WriteWav(dir_ / "audio" / "t2.wav", 4.0);
        testing_support::WriteWav(dir_ / "audio" / "t3.wav", 3.0);
        testing_support::WriteWav(dir_ / "audio" / "pop.wav", 0.1);
        Options options;
        options.contentDir = dir_.string();
        if (!script.empty()) {
            std::ofstream(dir_ / "input.txt") << script;
            options.inputFile = (dir_ / "input.txt").string();
        }
        tw = std::make_unique<testing_support::TestWorld>(options, 1234, kFrame);
    }
    ~MusicFixture() {
        tw.reset();
        fs::remove_all(dir_);
    }

    // Loads a scene holding a player with `fields` (the three tracks and the effect by default).
    AudioController& LoadPlayer(const std::string& sceneName = "Boot", const std::string& fields = kFields) {
        tw->LoadCodeScene(sceneName, [&](World& w) {
            SetFields(w.CreateEntity("AudioController").AddComponent<AudioController>(), fields);
        });
        return *AudioController::Instance.Get();
    }

    static inline const std::string kFields = R"({"_playFirstMusicOnStart": true, "fadeDuration": 1,
        "bgAudioDataList": [{"name": "Theme1", "clip": "asset:audio/t1.wav"},
                            {"name": "Theme2", "clip": "asset:audio/t2.wav"},
                            {"name": "Theme3", "clip": "asset:audio/t3.wav"}],
        "sfxAudioDataList": [{"name": "Click", "clip": "asset:audio/pop.wav"}]})";

    void StepUntilCrossFade(AudioController& p, int limit = 64 * 10) {
        for (int i = 0; i < limit && !p.IsCrossFading(); ++i) tw->Step();
        ASSERT_TRUE(p.IsCrossFading());
    }

    std::unique_ptr<testing_support::TestWorld> tw;

  private:
    fs::path dir_;
};

std::string ClipName(const AudioSource* s) {
    return s && s->clip ? s->clip->name : "";
}

}  // namespace

TEST(AudioController, StartsTheFirstTrackAtTheStoredVolumesAndKeepsItself) {
    MusicFixture f;
    game::SaveData::SetSavedMusicVolume(0.4f);
    game::SaveData::SetSavedSfxVolume(0.7f);
    auto& player = f.LoadPlayer();
    ASSERT_TRUE(player.SourceA() && player.SourceB() && player.SfxSource());
    EXPECT_EQ(player.GetEntity().GetComponents<AudioSource>().size(), 3u);
    EXPECT_TRUE(player.SourceA()->loop && player.SourceB()->loop);
    EXPECT_FALSE(player.SfxSource()->loop);
    EXPECT_FLOAT_EQ(player.SourceA()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(player.SourceB()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(player.SfxSource()->Volume(), 0.7f);
    EXPECT_TRUE(player.SourceA()->IsPlaying());
    EXPECT_EQ(ClipName(player.SourceA()), "t1");
    EXPECT_FALSE(player.SourceB()->IsPlaying());

    // A later scene with its own copy: the copy goes, the first player plays on.
    f.tw->Step(30);
    f.LoadPlayer("Other");
    f.tw->Step();
    EXPECT_EQ(AudioController::Instance.Get(), &player);
    EXPECT_EQ(f.tw->world().FindObjectsOfType<AudioController>().size(), 1u);
    EXPECT_TRUE(player.SourceA()->IsPlaying());
    EXPECT_NEAR(player.SourceA()->Time(), 31 * kFrame, 1e-3f);
}

TEST(AudioController, CrossFadeMovesBothVolumesLinearlyUpToTheMusicVolume) {
    struct Checkpoint {
        int frames;  // since the cross-fade began
        float outgoing, incoming;
    };
    struct Case {
        float volume;
        std::vector<Checkpoint> checkpoints;
    };
    const Case cases[] = {
        {1.0f, {{16, 0.75f, 0.25f}, {32, 0.5f, 0.5f}, {48, 0.25f, 0.75f}}},
        // Half volume: the mix is complete half-way and holds until the full second.
        {0.5f, {{16, 0.25f, 0.25f}, {32, 0.0f, 0.5f}, {48, 0.0f, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        MusicFixture f;
        game::SaveData::SetSavedMusicVolume(c.volume);
        auto& player = f.LoadPlayer();
        f.StepUntilCrossFade(player);
        // The incoming track starts at the volume its source has.
        EXPECT_EQ(ClipName(player.SourceB()), "t2");
        EXPECT_TRUE(player.SourceB()->IsPlaying());
        EXPECT_FLOAT_EQ(player.SourceB()->Volume(), c.volume);
        int stepped = 0;
        for (const auto& cp : c.checkpoints) {
            f.tw->Step(cp.frames - stepped);
            stepped = cp.frames;
            EXPECT_NEAR(player.SourceA()->Volume(), cp.outgoing, 1e-5f) << cp.frames;
            EXPECT_NEAR(player.SourceB()->Volume(), cp.incoming, 1e-5f) << cp.frames;
            EXPECT_TRUE(player.SourceA()->IsPlaying());
        }
        f.tw->Step(64 - stepped);  // the full second: the outgoing track stops
        EXPECT_FALSE(player.IsCrossFading());
        EXPECT_FALSE(player.SourceA()->IsPlaying());
        EXPECT_FLOAT_EQ(player.SourceA()->Volume(), c.volume);
        EXPECT_FLOAT_EQ(player.SourceB()->Volume(), c.volume);
        EXPECT_EQ(player.CurrentSource(), player.SourceB());
    }
}

TEST(AudioController, PlaylistComesRoundToTheFirstTrackOnAlternateSources) {
    MusicFixture f;
    auto& player = f.LoadPlayer();
    std::vector<std::string> tracks = {ClipName(player.CurrentSource())};
    std::vector<double> changes;
    // 3 s, 4 s and 3 s tracks with a 1 s fade: changes begin at 2 s, 5 s and 7 s.
    for (int i = 0; i < 64 * 17 / 2; ++i) {
        f.tw->Step();
        if (!player.IsCrossFading() && ClipName(player.CurrentSource()) != tracks.back()) {
            tracks.push_back(ClipName(player.CurrentSource()));
            changes.push_back(Time::GameTime());
        }
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"t1", "t2", "t3", "t1"}));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 3.0, 0.05);  // each one complete a fade later
    EXPECT_NEAR(changes[1], 6.0, 0.05);
    EXPECT_NEAR(changes[2], 8.0, 0.05);
    EXPECT_EQ(player.BgAudioIndex(), 0);
    EXPECT_EQ(player.CurrentSource(), player.SourceB());
}

TEST(AudioController, PKeyFadesOutAndPausesOKeyResumesAndReschedulesFromWhatIsLeft) {
    // P early in the 3 s first track, O at 4 s, long after the first change was due (2 s).
    MusicFixture f("0.5 key P\n4.0 key O\n");
    auto& player = f.LoadPlayer();
    AudioSource& a = *player.SourceA();
    while (a.Volume() == 1 && Time::RealTime() < 1) f.tw->Step();
    const double pressed = Time::GameTime();
    f.tw->Step(16);  // half-way through the half-second fade-out (the library's default ease)
    EXPECT_GT(a.Volume(), 0.f);
    EXPECT_LT(a.Volume(), 1.f);
    EXPECT_TRUE(a.IsPlaying());
    f.tw->Step(20);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(a.Volume(), 0);
    const float pausedAt = a.Time();
    EXPECT_NEAR(pausedAt, pressed + 0.5, 0.05);
    while (Time::RealTime() < 3.5) f.tw->Step();  // the change due at 2 s was cancelled
    EXPECT_FALSE(player.IsCrossFading());
    EXPECT_FALSE(player.SourceB()->IsPlaying());
    EXPECT_NEAR(a.Time(), pausedAt, 1e-4f);

    while (!a.IsPlaying() && Time::RealTime() < 4.5) f.tw->Step();  // O
    const double resumed = Time::GameTime();
    EXPECT_NEAR(resumed, 4.0, 0.05);
    EXPECT_NEAR(a.Time(), pausedAt, 2 * kFrame);  // continues where it stopped
    f.tw->Step(34);
    EXPECT_FLOAT_EQ(a.Volume(), 1);  // faded back up to the music volume
    const double due = resumed + (3.0 - pausedAt - 1.0);
    while (!player.IsCrossFading() && Time::GameTime() < due + 1) f.tw->Step();
    EXPECT_TRUE(player.IsCrossFading());
    EXPECT_NEAR(Time::GameTime(), due, 0.05);
    EXPECT_EQ(ClipName(player.SourceB()), "t2");
}

TEST(AudioController, ResumeWithoutPauseRestartsTheTrackAndAddsAChange) {
    MusicFixture f;
    auto& player = f.LoadPlayer();
    f.tw->StepSeconds(1.0);
    // Playing: the track starts again from its beginning, and one more change is scheduled for
    // what was left before the restart, so two changes come due together at 2 s.
    player.PauseAudio(false);
    EXPECT_EQ(player.SourceA()->Time(), 0.f);
    f.tw->StepSeconds(1.0 + 2 * kFrame);
    EXPECT_TRUE(player.IsCrossFading());
    EXPECT_EQ(ClipName(player.SourceB()), "t2");  // the second change's track is refused...
    EXPECT_EQ(player.BgAudioIndex(), 2);           // ...but moves the playlist on
    EXPECT_NEAR(player.SourceA()->Time(), 1.0f, 0.05f);
}

TEST(AudioController, PauseDuringACrossFadeActsOnTheOutgoingTrackOnly) {
    MusicFixture f;
    auto& player = f.LoadPlayer();
    f.StepUntilCrossFade(player);
    f.tw->Step(16);
    player.PauseAudio(true);
    f.tw->Step(40);  // 0.625 s: the pause fade has ended
    EXPECT_FALSE(player.SourceA()->IsPlaying());
    EXPECT_TRUE(player.SourceB()->IsPlaying());
    f.tw->Step(16);  // the cross-fade completes onto the incoming track
    EXPECT_FALSE(player.IsCrossFading());
    EXPECT_EQ(player.CurrentSource(), player.SourceB());
    EXPECT_TRUE(player.SourceB()->IsPlaying());
    EXPECT_FLOAT_EQ(player.SourceB()->Volume(), 1);
}

TEST(AudioController, APauseFadeKilledBeforeItsEndNeverPauses) {
    MusicFixture f;
    auto& player = f.LoadPlayer();
    player.PauseAudio(true);
    f.tw->Step(8);
    TweenManager::Instance().KillAll();
    f.tw->Step(64);
    EXPECT_TRUE(player.SourceA()->IsPlaying());
    EXPECT_GT(player.SourceA()->Volume(), 0.5f);
}

TEST(AudioController, MissingNamesAreLoggedAndChangeNothing) {
    MusicFixture f;
    auto& player = f.LoadPlayer();
    f.tw->Step(10);
    player.PlayBgMusic("Nope");
    player.PlaySfx("Nope2");
    EXPECT_TRUE(f.tw->Logged("Audio clip with name Nope not found!"));
    EXPECT_TRUE(f.tw->Logged("Audio clip with name Nope2 not found!"));
    EXPECT_EQ(player.BgAudioIndex(), 0);
    EXPECT_FALSE(player.IsCrossFading());

    player.PlaySfx("Click");
    EXPECT_EQ(player.SfxSource()->oneShots.size(), 1u);
    EXPECT_EQ(AudioListener::OneShotLog().back(), "pop");
}

TEST(AudioController, TracksWithoutAClipOrShorterThanTheFadeStopThePlaylistQuietly) {
    struct Case {
        const char* name;
        const char* second;  // the second playlist entry
        bool warns;
    };
    const Case cases[] = {
        {"no clip", R"({"name": "Empty"})", false},
        {"shorter than the fade", R"({"name": "Short", "clip": "asset:audio/pop.wav"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicFixture f;
        auto& player = f.LoadPlayer("Boot", std::string(R"({"_playFirstMusicOnStart": true, "fadeDuration": 1,
            "bgAudioDataList": [{"name": "Theme1", "clip": "asset:audio/t1.wav"}, )") + c.second + "]}");
        f.tw->StepSeconds(6.0);  // the change at 2 s reaches the second entry, and stops there
        EXPECT_EQ(player.BgAudioIndex(), 1);
        EXPECT_FALSE(player.IsCrossFading());
        EXPECT_FALSE(player.IsInvoking("ChangeToNextTrack"));
        EXPECT_EQ(f.tw->ErrorCount(), 0);
        EXPECT_EQ(f.tw->LoggedContaining("not longer than the cross-fade", LogLevel::Warning), c.warns);
        EXPECT_TRUE(player.CurrentSource()->IsPlaying());  // the last track plays on
    }
}

TEST(UIController, SlidersShowTheStoredVolumesAndTheirChangesReachThePlayer) {
    MusicFixture f;
    game::SaveData::SetSavedMusicVolume(0.6f);
    game::SaveData::SetSavedSfxVolume(0.2f);
    auto& player = f.LoadPlayer();
    game::UIController* ui = nullptr;
    f.tw->LoadCodeScene("SettingsMenu", [&](World& w) {
        for (const char* name : {"Music", "Sfx"}) {
            auto& slider = w.CreateEntity(name).AddComponent<Slider>();
            slider.value = 1;
        }
        ui = &w.CreateEntity("UI").AddComponent<game::UIController>();
        SetFields(*ui, R"({"musicSlider": "#Music:Slider", "sfxSlider": "#Sfx:Slider"})");
        for (auto [name, action] : {std::pair{"Music", "MusicVolume"}, {"Sfx", "SFXVolume"}})
            w.FindByPath(name)->GetComponent<Slider>()->onValueChanged.AddListener(
                [ui, action = std::string(action)](float) { Registry::CallAction(*ui, action); });
    });
    auto* music = f.tw->world().FindByPath("Music")->GetComponent<Slider>();
    auto* sfx = f.tw->world().FindByPath("Sfx")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(music->Value(), 0.6f);
    EXPECT_FLOAT_EQ(sfx->Value(), 0.2f);

    music->SetValue(0.3f);
    sfx->SetValue(0.9f);
    EXPECT_FLOAT_EQ(player.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(player.SourceA()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(player.SourceB()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(player.SfxSource()->Volume(), 0.9f);
    EXPECT_FLOAT_EQ(game::SaveData::SavedMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(game::SaveData::SavedSfxVolume(), 0.9f);

    // Without a live player a change is still stored, with a warning.
    f.tw->world().Destroy(&player.GetEntity());
    f.tw->Step();
    music->SetValue(0.1f);
    EXPECT_FLOAT_EQ(game::SaveData::SavedMusicVolume(), 0.1f);
    EXPECT_TRUE(f.tw->LoggedContaining("no AudioController is alive", LogLevel::Warning));
}
