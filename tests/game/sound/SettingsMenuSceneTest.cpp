// The sound of the game as it ships: what Boot keeps for the run, and the settings menu, whose
// sliders start at the stored volumes and whose music slider reaches the kept player and the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Store.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "game/save/SaveData.h"
#include "game/sound/AudioController.h"
#include "game/sound/AudioManager.h"
#include "game/sound/MusicPlayer.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRows = "Canvas/Panel/Window/";

Slider& RowSlider(World& w, const char* row) {
    Entity* e = w.FindByPath(std::string(kRows) + row + "/Slider");
    EXPECT_TRUE(e) << row;
    return *e->GetComponent<Slider>();
}

}  // namespace

TEST(SettingsMenuScene, SlidersStartAtTheStoredVolumesAndTheMusicSliderDrivesTheMusic) {
    // The music row's slider spans x 920..1420 and sits at y 730 of the 1920 x 1080 screen: press
    // on its handle at 1 and drag it to 0.3.
    const fs::path script =
        fs::temp_directory_path() / ("fruitslice-settings-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "1.0 down 0.7396 0.6759\n1.1 move 0.65 0.6759\n1.2 move 0.5573 0.6759\n1.3 up\n";
    Options options;
    options.inputFile = script.string();
    testing_support::TestWorld tw(options);
    Store::Instance().SetFloat("SfxVol", 0.4f);
    Store::Instance().SetFloat("musicVolume", 0.8f);
    ASSERT_TRUE(LoadBuildList(tw.world()));
    ASSERT_TRUE(tw->LoadSceneNow(0));  // Boot: the kept player and the master volume
    tw.Step();
    ASSERT_TRUE(tw->LoadSceneNow(tw->SceneIndexOf("SettingsMenu")));
    tw.Step();
    auto* player = game::AudioController::Instance.Get();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->CurrentSource()->IsPlaying());
    EXPECT_FLOAT_EQ(RowSlider(tw.world(), "MusicRow").Value(), 1.0f);
    EXPECT_FLOAT_EQ(RowSlider(tw.world(), "SfxRow").Value(), 0.4f);
    EXPECT_FLOAT_EQ(RowSlider(tw.world(), "MasterRow").Value(), 0.8f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.8f);

    tw.StepSeconds(1.5);
    EXPECT_NEAR(RowSlider(tw.world(), "MusicRow").Value(), 0.3f, 0.01f);
    EXPECT_NEAR(game::SaveData::SavedMusicVolume(), 0.3f, 0.01f);
    EXPECT_NEAR(player->CurrentSource()->Volume(), 0.3f, 0.01f);
    EXPECT_NEAR(player->SourceB()->Volume(), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(Store::Instance().GetFloat("musicVolume"), 0.8f);  // the master stays
    EXPECT_EQ(tw.ErrorCount(), 0);
    fs::remove(script);
}

TEST(SettingsMenuScene, BootKeepsItsSoundKeepersForTheRun) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(LoadBuildList(tw.world()));
    ASSERT_TRUE(tw->LoadSceneNow(0));
    tw.StepSeconds(2);  // Boot leaves for the main menu
    ASSERT_NE(tw->ActiveSceneName(), "Boot");
    auto* player = game::AudioController::Instance.Get();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->CurrentSource()->IsPlaying());
    EXPECT_EQ(player->CurrentSource()->clip->name, "music1");
    EXPECT_TRUE(player->GetComponent<game::MusicPlayer>());
    ASSERT_TRUE(game::AudioManager::Instance);
    // The second player's one chime, ten seconds after its first frame.
    tw.StepSeconds(9.5);
    const auto& log = AudioListener::OneShotLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "star"), 1);
    EXPECT_EQ(tw.ErrorCount(), 0);
}
