// The advertising controller in Boot: kept, with the watch-ad offer as its first child holding
// the three reward buttons and a close button, all bound inside Boot's own hierarchy; beside it
// the second ads component, kept and unbound, so that the ads are initialised once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Ads.h"
#include "game/services/AdsInitializer.h"
#include "support/TestWorld.h"

namespace {

// Reads the scene as plain JSON, without starting a world. The path is built from the source
// directory, so the test does not depend on where it is run.
engine::Json Boot() {
    std::ifstream in(std::filesystem::path(FRUITSLICE_SOURCE_DIR) / "content/scenes/Boot.json");
    return engine::Json::parse(in);
}

// The result points into the list passed in, so callers keep the parsed scene in a local for as
// long as they use it.
const engine::Json* Named(const engine::Json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return &e;
    return nullptr;
}

const engine::Json* Component(const engine::Json& entity, const std::string& type) {
    // Entities may have no component list at all; that counts as not found.
    if (!entity.contains("components")) return nullptr;
    for (const auto& c : entity["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The first action of a button's click bound to `method` (a click sound may come before it).
const engine::Json* ClickAction(const engine::Json& entity, const std::string& method) {
    for (const auto& a : (*Component(entity, "Button"))["fields"]["onClick"])
        if (a["method"] == method) return &a;
    return nullptr;
}

}  // namespace

TEST(AdsContent, BootHoldsTheControllerWithItsOffer) {
    const engine::Json boot = Boot();
    const engine::Json* ads = Named(boot["entities"], "AdController");
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(Component(*ads, "AdController"), nullptr);
    EXPECT_NE(Component(*ads, "Canvas"), nullptr);
    const engine::Json& offer = (*ads)["children"][0];
    EXPECT_EQ(offer["name"], "WatchAdOffer");
    EXPECT_EQ(offer.value("active", true), false);

    const engine::Json& window = offer["children"][0];
    struct Expected {
        const char* name;
        int type, amount, views;
    } buttons[] = {{"Coin", 0, 50, 1}, {"Xp", 1, 20, 1}, {"Points", 2, 200, 2}};
    for (const Expected& b : buttons) {
        const engine::Json* e = Named(window["children"], b.name);
        ASSERT_NE(e, nullptr) << b.name;
        const engine::Json& fields = (*Component(*e, "WatchAdReward"))["fields"];
        EXPECT_EQ(fields["rewardType"], b.type) << b.name;
        EXPECT_EQ(fields["rewardAmount"], b.amount) << b.name;
        EXPECT_EQ(fields["watchAdAmount"], b.views) << b.name;
        const engine::Json* click = ClickAction(*e, "WatchAd");
        ASSERT_NE(click, nullptr) << b.name;
        EXPECT_EQ((*click)["target"], std::string("#AdController/WatchAdOffer/Window/") + b.name + ":WatchAdReward");
    }
    const engine::Json* close = ClickAction(*Named(window["children"], "Close"), "ToggleChoiceAd");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ((*close)["target"], "#AdController:AdController");
    EXPECT_EQ((*close)["arg"], false);
}

TEST(AdsContent, BootHoldsThePushManagerWithItsUploader) {
    const engine::Json boot = Boot();
    const engine::Json* push = Named(boot["entities"], "PushNotifyManager");
    ASSERT_NE(push, nullptr);
    EXPECT_NE(Component(*push, "PushNotifyManager"), nullptr);
    // The uploader must sit on the same entity as the push manager.
    const engine::Json* api = Component(*push, "ApiManager");
    ASSERT_NE(api, nullptr);
    const std::string url = (*api)["fields"]["BaseUrl"];
    // Pins only the form of the address, its scheme and closing slash, so the host can change
    // without touching the test.
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with("/")) << url;
    EXPECT_NE(Named(boot["entities"], "AdsManager"), nullptr);
}

TEST(AdsContent, BootKeepsOneSecondAdsComponentThatInitialisesNothingItself) {
    testing_support::TestWorld tw;
    // The build list comes first, since scenes are then loaded by their index in it; index 0 is
    // Boot.
    ASSERT_TRUE(engine::LoadBuildList(tw.world()));
    ASSERT_TRUE(tw->LoadSceneNow(0));
    // 180 frames are three seconds at 60 frames a second.
    tw.Step(180);  // Boot has gone on to the menu
    EXPECT_NE(tw->ActiveSceneName(), "Boot");
    game::AdsInitializer* kept = game::AdsInitializer::instance.Get();
    ASSERT_NE(kept, nullptr);
    // Both ads components have been alive by now, so a count of one shows that the second made no
    // call of its own.
    EXPECT_EQ(engine::AdsModule::Find()->CountCalls("initialize"), 1);  // the controller's

    // Boot once more: its new copy goes, the kept one stays.
    ASSERT_TRUE(tw->LoadSceneNow(0));
    tw.Step(2);
    // Comparing the pointer shows that the original survived; the count below could not tell it
    // from a replacement.
    EXPECT_EQ(game::AdsInitializer::instance.Get(), kept);
    EXPECT_EQ(tw->FindObjectsOfType<game::AdsInitializer>().size(), 1u);
    EXPECT_EQ(engine::AdsModule::Find()->CountCalls("initialize"), 1);
}
