#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Store.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(Store, RoundTripThroughTheFileWithKindsKept) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    store.SetInt("Coin", 12);
    store.SetFloat("MusicVol", 1.0f);
    store.SetFloat("Half", 0.5f);
    store.SetString("Star", R"([{"chapterNumber":1}])");
    store.SetString("Accent", "Équipé");
    store.Save();
    EXPECT_EQ(ReadFile(store.FilePath()),
              R"({"Accent":"Équipé","Coin":12,"Half":0.5,"MusicVol":1.0,"Star":"[{\"chapterNumber\":1}]"})");

    tw.Restart();
    Store& again = Store::Instance();
    EXPECT_EQ(again.GetInt("Coin"), 12);
    EXPECT_EQ(again.GetFloat("MusicVol"), 1.0f);
    EXPECT_EQ(again.GetFloat("Half"), 0.5f);
    EXPECT_EQ(again.GetString("Accent"), "Équipé");
    // Another kind reads as the default.
    EXPECT_EQ(again.GetInt("MusicVol", 7), 7);
    EXPECT_EQ(again.GetString("Coin", "none"), "none");
}

TEST(Store, UnflushedWritesAreLostOnRestartAndAFlushWithNothingChangedWritesNothing) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    store.SetInt("A", 1);
    store.Save();
    int writes = store.WriteCount();
    store.SetInt("A", 1);  // same value: nothing changed
    store.Save();
    EXPECT_EQ(store.WriteCount(), writes);
    store.SetInt("B", 2);
    tw.Restart();
    EXPECT_TRUE(Store::Instance().HasKey("A"));
    EXPECT_FALSE(Store::Instance().HasKey("B"));
}

TEST(Store, HasKeyDeleteKeyAndDeleteAll) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    store.SetInt("Key", 1);
    store.SetInt("key", 2);  // keys are case-sensitive
    EXPECT_TRUE(store.HasKey("Key"));
    store.DeleteKey("Key");
    EXPECT_FALSE(store.HasKey("Key"));
    EXPECT_TRUE(store.HasKey("key"));
    store.Save();
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("key"));
    store.Save();
    EXPECT_EQ(ReadFile(store.FilePath()), "{}");
}

TEST(Store, DamagedFileIsSetAsideLoggedAndTheGameStartsFromDefaults) {
    for (const char* damaged : {"{\"Coin\": 1", "[1,2]", "{\"Coin\": [1]}", "not json"}) {
        testing_support::TestWorld tw;
        std::string path = Store::Instance().FilePath();
        { std::ofstream(path) << damaged; }
        tw.Restart();
        EXPECT_FALSE(Store::Instance().HasKey("Coin")) << damaged;
        EXPECT_TRUE(tw.LoggedContaining("is damaged", LogLevel::Error)) << damaged;
        int asideCount = 0;
        for (auto& entry : fs::directory_iterator(tw.DataDir()))
            if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
                ++asideCount;
                EXPECT_EQ(ReadFile(entry.path().string()), damaged);
            }
        EXPECT_EQ(asideCount, 1) << damaged;
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(Store, FailedFlushIsLoggedAndRetried) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    std::string blocker = tw.DataDir() + "/blocked";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    store.Open(blocker + "/inner");
    store.SetInt("Coin", 3);
    store.Save();
    EXPECT_TRUE(tw.LoggedContaining("couldn't be written", LogLevel::Error));
    EXPECT_TRUE(store.Dirty());
    fs::remove(blocker);
    store.Save();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(fs::exists(blocker + "/inner/prefs.json"));
}
