// The small sound keepers: the master volume, the second sound player, the kept music object,
// the click that outlives its scene change and the bomb's explosion sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Widgets.h"
#include "game/sound/AudioManager.h"
#include "game/sound/BombeSFX.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/PlaySound.h"
#include "game/sound/SoundManager.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::SetFields;
using testing_support::TestWorld;

namespace {

// A master-volume slider authored at 1 whose change is bound to the keeper, as in the scenes.
game::SoundManager& MasterVolumeScene(TestWorld& tw, const std::string& scene = "Boot") {
    // The build callback fills this in while LoadCodeScene is still running, so the pointer is set
    // by the time it is dereferenced below.
    game::SoundManager* keeper = nullptr;
    tw.LoadCodeScene(scene, [&](World& w) {
        auto& e = w.CreateEntity("MasterVolume");
        auto& slider = e.AddComponent<Slider>();
        slider.value = 1;
        keeper = &e.AddComponent<game::SoundManager>();
        // SetFields resolves the reference against the world at once, so the entity and its Slider
        // must be added before this call.
        SetFields(*keeper, R"({"volumeSlider": "#MasterVolume:Slider"})");
        // ChangeVolume takes no argument, so the value handed to the listener is dropped here.
        slider.onValueChanged.AddListener([keeper](float) { keeper->ChangeVolume(); });
    });
    return *keeper;
}

Slider& SliderOf(Component& c) {
    return *c.GetEntity().GetComponent<Slider>();
}

}  // namespace

// The key must still be missing after the scene has loaded and appear only with the first frame,
// so the check before Step is part of the test.
TEST(SoundManager, FreshInstallStoresFullVolume) {
    TestWorld tw;
    auto& keeper = MasterVolumeScene(tw);
    EXPECT_FALSE(Store::Instance().HasKey("musicVolume"));
    tw.Step();
    // The fallback of -1 cannot pass for a volume, so a key that was never stored fails here
    // instead of looking like full volume.
    EXPECT_FLOAT_EQ(Store::Instance().GetFloat("musicVolume", -1), 1.0f);
    EXPECT_FLOAT_EQ(SliderOf(keeper).Value(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Store::Instance().WriteCount(), 0);  // never flushed by the keeper
}

TEST(SoundManager, StoredVolumeAppliesOnTheFirstFrameAndSliderChangesAreStored) {
    TestWorld tw;
    // This has to come after TestWorld has opened the store and before the first frame, where the
    // keeper is expected to take the value up.
    Store::Instance().SetFloat("musicVolume", 0.25f);
    auto& keeper = MasterVolumeScene(tw);
    tw.Step();
    EXPECT_FLOAT_EQ(SliderOf(keeper).Value(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);

    auto& source = tw->CreateEntity("Speaker").AddComponent<AudioSource>();
    source.SetVolume(0.8f);
    // The source's own 0.8 times the master's 0.25 gives 0.2.
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.2f);  // everything plays at a quarter

    // SetValue fires the listener bound in MasterVolumeScene, which carries the change through
    // ChangeVolume to both the listener volume and the store.
    SliderOf(keeper).SetValue(0.6f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f);
    EXPECT_FLOAT_EQ(Store::Instance().GetFloat("musicVolume"), 0.6f);

    // The volume lasts for the run, across scenes that hold no keeper.
    tw.LoadCodeScene("Other", [](World& w) { w.CreateEntity("Nothing"); });
    tw.Step();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f);
}

TEST(AudioManager, FirstKeeperStaysAndPlaysSongTenSecondsAfterItsFirstFrame) {
    TestWorld tw;
    // One builder serves both loads, so the second scene brings an identical copy and only the
    // pointer can tell which keeper survived.
    auto build = [&](World& w) {
        auto& e = w.CreateEntity("AudioManager");
        auto& music = e.AddComponent<AudioSource>();
        auto& sfx = e.AddComponent<AudioSource>();
        (void)music, (void)sfx;
        auto& m = e.AddComponent<game::AudioManager>();
        SetFields(m, R"({"musicSounds": [{"name": "Afro1", "clip": "asset:audio/music1.wav"},
                                         {"name": "Song", "clip": "asset:audio/music2.wav"}],
                         "sfxSounds": [{"name": "Click", "clip": "asset:audio/click.wav"}]})");
        m.musicSource = &music;
        m.sfxSource = &sfx;
    };
    tw.LoadCodeScene("Menu", build);
    auto* first = game::AudioManager::Instance.Get();
    ASSERT_TRUE(first);
    // Half the wait passes before the reload. With the single frame after it and the 5.1 s that
    // follow, the first keeper reaches about 10.12 s, so the song is heard only if the reload
    // neither restarted nor cancelled its wait.
    tw.StepSeconds(5);
    tw.LoadCodeScene("Menu", build);  // again: the new copy goes when created
    tw.Step();
    EXPECT_EQ(game::AudioManager::Instance.Get(), first);
    EXPECT_EQ(tw->FindObjectsOfType<game::AudioManager>().size(), 1u);
    // The song is looked for in the one-shot log, and the music source itself is expected to stay
    // idle.
    EXPECT_TRUE(first->musicSource->Idle());
    tw.StepSeconds(5.1);
    ASSERT_FALSE(AudioListener::OneShotLog().empty());
    EXPECT_EQ(AudioListener::OneShotLog().back(), "music2");
    // Another eleven seconds is longer than the first wait, so a repeating timer would push the
    // count to 2.
    tw.StepSeconds(11);
    EXPECT_EQ(std::count(AudioListener::OneShotLog().begin(), AudioListener::OneShotLog().end(), "music2"), 1);

    first->PlaySFX("Click");
    EXPECT_EQ(AudioListener::OneShotLog().back(), "click");
    first->PlaySFX("click");  // names are exact
    first->PlayMusic("Nope");
    // One line comes from the wrongly cased effect name and one from the unknown music name, both
    // at Info level, so they do not add to ErrorCount.
    EXPECT_EQ(std::count_if(tw.Logs().begin(), tw.Logs().end(),
                            [](const LogLine& l) { return l.text == "Sound Not Found" && l.level == LogLevel::Info; }),
              2);

    first->ToggleMusic();
    EXPECT_TRUE(first->musicSource->Mute());
    first->ToggleMusic();
    EXPECT_FALSE(first->musicSource->Mute());
    first->ToggleSFX();
    EXPECT_TRUE(first->sfxSource->Mute());

    // The count is taken first because only the difference matters: the two volume setters
    // together may flush the store once.
    const int writes = Store::Instance().WriteCount();
    first->MusicVolume(0.4f);
    first->SFXVolume(0.3f);
    EXPECT_FLOAT_EQ(first->musicSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(first->sfxSource->Volume(), 0.3f);
    // The music volume is stored under the key Afro1, which is also the name of a clip in the
    // list.
    EXPECT_FLOAT_EQ(Store::Instance().GetFloat("Afro1"), 0.4f);
    EXPECT_EQ(Store::Instance().WriteCount(), writes + 1);  // flushed at once
}

// Song is present here, yet eleven seconds later nothing has played: a missing Afro1 also stops
// the delayed song, not just its own lookup.
TEST(AudioManager, WithoutAfro1ItLogsAndPlaysNothingLater) {
    TestWorld tw;
    tw.LoadCodeScene("Menu", [](World& w) {
        auto& e = w.CreateEntity("AudioManager");
        auto& m = e.AddComponent<game::AudioManager>();
        m.musicSource = &e.AddComponent<AudioSource>();
        SetFields(m, R"({"musicSounds": [{"name": "Song", "clip": "asset:audio/music2.wav"}]})");
    });
    tw.Step();
    EXPECT_TRUE(tw.Logged("Sound Not Found"));
    tw.StepSeconds(11);
    EXPECT_TRUE(AudioListener::OneShotLog().empty());
}

// Each case has its own block so that the first TestWorld is destroyed before the second is built.
// They share the log capture, the store and the run state, and a late destructor would reset these
// under the newer world.
TEST(MusicPlayer, ALaterCopyDestroysItselfAndTwoFreshCopiesBothGo) {
    {
        TestWorld tw;
        auto scene = [](World& w) { w.CreateEntity("Music").AddComponent<game::MusicPlayer>(); };
        tw.LoadCodeScene("A", scene);
        auto* first = tw->FindObjectOfType<game::MusicPlayer>();
        ASSERT_TRUE(first);
        tw.LoadCodeScene("B", scene);
        tw.Step();
        auto players = tw->FindObjectsOfType<game::MusicPlayer>();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0], first);
    }
    {
        TestWorld tw;
        // Neither copy was there before the other, so no earlier one can claim the place, and
        // after one frame both are gone.
        tw.LoadCodeScene("A", [](World& w) {
            w.CreateEntity("Music1").AddComponent<game::MusicPlayer>();
            w.CreateEntity("Music2").AddComponent<game::MusicPlayer>();
        });
        tw.Step();
        EXPECT_TRUE(tw->FindObjectsOfType<game::MusicPlayer>().empty());
    }
}

TEST(PlaySound, TheClickOutlivesTheSceneChangeItStarts) {
    TestWorld tw;
    auto scene = [](World& w) {
        auto& click = w.CreateEntity("ClickSound").AddComponent<AudioSource>();
        SetFields(click, R"({"clip": "asset:audio/click.wav"})");
        w.CreateEntity("Button").AddComponent<game::PlaySound>().buttonVFX = &click;
    };
    tw.LoadCodeScene("Menu", scene);
    auto* button = tw->FindObjectOfType<game::PlaySound>();
    // The reference is copied out while the button exists, because the button goes with its scene
    // and the sound is checked after that.
    Ref<AudioSource> click = button->buttonVFX;
    // The press must come before the scene change, since it is what makes the sound source survive
    // the load.
    button->buttonSoundVFX();
    tw->LoadScene("Other");  // the press also changes scene, at the end of the frame
    tw.LoadCodeScene("Other", [](World& w) { w.CreateEntity("Nothing"); });
    tw.Step();
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_FALSE(tw->FindObjectOfType<game::PlaySound>());

    // Back in the menu, the new click is kept on its press as well, beside the first.
    tw.LoadCodeScene("Menu", scene);
    tw->FindObjectOfType<game::PlaySound>()->buttonSoundVFX();
    tw.LoadCodeScene("Other", [](World& w) { w.CreateEntity("Nothing"); });
    EXPECT_TRUE(click);
    // The two sources are the clicks kept by the two presses; the Other scene adds none of its
    // own.
    EXPECT_EQ(tw->FindObjectsOfType<AudioSource>().size(), 2u);
}

// Twenty explosions over two clips make it very unlikely that one is never picked, and TestWorld
// seeds engine::Random with the same default each time.
TEST(BombeSFX, PlaysOneOfItsExplosionsAndLogsWithoutOne) {
    TestWorld tw;
    tw.LoadCodeScene("Play", [](World& w) {
        auto& bomb = w.CreateEntity("Bomb");
        bomb.AddComponent<AudioSource>();
        SetFields(bomb.AddComponent<game::BombeSFX>(),
                  R"({"soundExplode": ["asset:audio/explosion.wav", "asset:audio/slice1.wav"]})");
        auto& dud = w.CreateEntity("Dud");
        dud.AddComponent<AudioSource>();
        dud.AddComponent<game::BombeSFX>();
    });
    tw.Step();
    auto* bomb = tw->FindByPath("Bomb")->GetComponent<game::BombeSFX>();
    for (int i = 0; i < 20; ++i) bomb->Explode();
    // The log is held by reference, so the size check after the dud's Explode sees anything that
    // call would have added.
    const auto& log = AudioListener::OneShotLog();
    EXPECT_EQ(log.size(), 20u);
    EXPECT_GT(std::count(log.begin(), log.end(), "explosion"), 0);
    EXPECT_GT(std::count(log.begin(), log.end(), "slice1"), 0);

    // The dud has an AudioSource but no clips, so the error comes from the empty list and not from
    // a missing source.
    tw->FindByPath("Dud")->GetComponent<game::BombeSFX>()->Explode();
    EXPECT_EQ(log.size(), 20u);
    EXPECT_TRUE(tw.LoggedContaining("has no explosion sound to play", LogLevel::Error));
}

TEST(BombeSFX, TheBombsExplosionEffectPlaysItsSoundOnce) {
    TestWorld tw;
    // The scene is otherwise silent, so the one explosion counted below can come only from the
    // instantiated effect.
    tw.LoadCodeScene("Play", [](World& w) { w.CreateEntity("Nothing"); });
    auto effect = LoadTemplate("@templates/explosion");
    ASSERT_TRUE(effect);
    tw->Instantiate(*effect, Vec3(0, 0, 0));
    tw.StepSeconds(1.0);
    const auto& log = AudioListener::OneShotLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "explosion"), 1);
    EXPECT_EQ(tw.ErrorCount(), 0);
}
