/*
 * Exercises the key-value store through its file: tests set values, save, restart the world and
 * read back, or plant a file by hand and restart so that the store loads it. They compare the
 * file's exact text, the log and the files left in the data folder. The store is a singleton, so
 * tests that restart fetch the instance again before reading. A change reaches the disk through
 * Save or FlushIfDue, and WriteCount tells whether a call really wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Store.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A file that can't be opened gives an empty string, the same as an empty file, so callers that
// care whether it exists must check that separately.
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
    // Keys come out in sorted order, not in the order they were set. The float 1.0 keeps its ".0",
    // which is what lets it load as a float again while 12 loads as an int.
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
    // B was set but not saved, and Restart does not flush, so it is lost while the saved A
    // survives.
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
    // None of these texts yields a usable top-level object: one is cut short, one is an array, one
    // closes its brackets in the wrong order. There is nothing to salvage, so the whole file is
    // set aside.
    for (const char* damaged : {"{\"Coin\": 1", "[1,2]", "{\"Coin\": [1}", "not json", ""}) {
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
        // The bad file was moved, not copied, so nothing remains under the normal name until the
        // next save.
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(Store, FailedFlushIsLoggedAndRetried) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    std::string blocker = tw.DataDir() + "/blocked";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    // A regular file stands where a parent folder is needed, so the folder for the store can't be
    // created and the save must fail.
    store.Open(blocker + "/inner");
    store.SetInt("Coin", 3);
    store.Save();
    EXPECT_TRUE(tw.LoggedContaining("couldn't be written", LogLevel::Error));
    // The failed save leaves the store dirty. That is what makes the second Save try again without
    // another Set call.
    EXPECT_TRUE(store.Dirty());
    fs::remove(blocker);
    store.Save();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(fs::exists(blocker + "/inner/prefs.json"));
}

namespace {
// The order of a directory listing is unspecified, so callers check the size before they use an
// element.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().string());
    return found;
}
}  // namespace

// A value of a kind the store does not hold costs nothing else: the rest of the record is read,
// the value reads as absent, is logged once and is written back to the letter.
TEST(Store, ValuesTheStoreDoesNotHoldAreKeptAsTheyAreAndReadAsAbsent) {
    // Besides the kinds with no getter, the list holds numbers out of range: 99999999999 is too
    // big for a 32-bit int, -2147483649 is one below its minimum, 1e39 is beyond the largest
    // float, 1e400 is beyond even a double, and 1e-50 would round to zero as a float.
    const std::vector<std::string> unheld = {"true",  "null",        "[1,{\"a\":[]}]", "{\"b\":\"c\"}",
                                             "1e400", "99999999999", "18446744073709551615",
                                             "1e39",  "-2147483649", "1e-50"};
    for (const std::string& value : unheld) {
        SCOPED_TRACE(value);
        testing_support::TestWorld tw;
        const std::string path = Store::Instance().FilePath();
        { std::ofstream(path) << "{\"Xp\":" + value + ",\"Points\":500,\"Money\":300,\"Coin\":7}"; }
        tw.Restart();
        Store& store = Store::Instance();
        EXPECT_EQ(store.GetInt("Points"), 500);
        EXPECT_EQ(store.GetInt("Money"), 300);
        EXPECT_EQ(store.GetInt("Coin"), 7);
        // Each getter hands back the caller's default, so the odd value can't leak out as a
        // converted number or text.
        EXPECT_EQ(store.GetInt("Xp", -5), -5);
        EXPECT_EQ(store.GetFloat("Xp", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("Xp", "none"), "none");
        EXPECT_FALSE(store.HasKey("Xp"));
        // Exactly one warning, although the key has been asked for four times by now.
        EXPECT_EQ(tw.CountLogged("\"Xp\"", LogLevel::Warning), 1);
        EXPECT_FALSE(tw.LoggedContaining("damaged", LogLevel::Error));
        store.SetInt("Coin", 8);
        store.Save();
        // The changed Coin forces a full rewrite, and the unheld value must come through it with
        // its original spelling: 1e400 stays 1e400.
        EXPECT_EQ(ReadFile(path), "{\"Coin\":8,\"Money\":300,\"Points\":500,\"Xp\":" + value + "}");
        // Written by the game, the key holds the game's value again.
        store.SetInt("Xp", 3);
        EXPECT_EQ(store.GetInt("Xp"), 3);
    }
}

// A text that is not UTF-8, or bytes after the closing brace, cost only themselves; the file as it
// was is copied aside first.
TEST(Store, DamageInsideTheObjectCostsOnlyTheDamagedPart) {
    for (const std::string& file : {std::string("{\"Coin\":7,\"Name\":\"ab\xff\",\"Star\":\"[]\"}"),
                                    std::string("{\"Coin\":7,\"Star\":\"[]\"} trailing"),
                                    std::string("{\"Coin\":7,\"Star\":\"[]\",\"Odd\":[\"\xc3\"]}"),
                                    std::string("{\"Coin\":7,\"Star\":\"[]\",\"Half\":\"\\ud800\"}")}) {
        SCOPED_TRACE(file);
        testing_support::TestWorld tw;
        const std::string path = Store::Instance().FilePath();
        { std::ofstream(path, std::ios::binary) << file; }
        tw.Restart();
        Store& store = Store::Instance();
        EXPECT_EQ(store.GetInt("Coin"), 7);
        EXPECT_EQ(store.GetString("Star"), "[]");
        EXPECT_FALSE(store.HasKey("Name") || store.HasKey("Odd") || store.HasKey("Half"));
        EXPECT_TRUE(tw.LoggedContaining("partly damaged", LogLevel::Error));
        auto copies = FilesStartingWith(tw.DataDir(), "prefs.json.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), file);
        // Unlike a file that is damaged as a whole, this one stays in place, and the copy beside
        // it holds the same bytes.
        EXPECT_EQ(ReadFile(path), file) << "nothing is rewritten before something changes";
    }
}

// The game loop's flush: a change is written at the end of the frame, later changes wait for the
// flush interval, and a store with nothing changed writes nothing.
TEST(Store, TheLoopFlushWritesChangesWithinTheIntervalAndNothingElse) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    const int writes = store.WriteCount();
    store.FlushIfDue(10.0);
    EXPECT_EQ(store.WriteCount(), writes);
    store.SetInt("Coin", 1);
    // This write is due at once. The idle call at the same time just above wrote nothing, so it
    // did not start an interval.
    store.FlushIfDue(10.0);
    EXPECT_EQ(store.WriteCount(), writes + 1);
    store.SetInt("Coin", 2);
    store.FlushIfDue(10.0 + Store::FlushInterval / 2);
    EXPECT_EQ(store.WriteCount(), writes + 1);
    // The limit is inclusive: a flush exactly one interval after the last write goes through,
    // while half an interval was too early.
    store.FlushIfDue(10.0 + Store::FlushInterval);
    EXPECT_EQ(store.WriteCount(), writes + 2);
    EXPECT_EQ(ReadFile(store.FilePath()), "{\"Coin\":2}");
    for (double t = 11; t < 20; t += 0.25) store.FlushIfDue(t);
    EXPECT_EQ(store.WriteCount(), writes + 2);
}

// A text kept before a rewrite reaches a side file when the game replaces or removes the key,
// not before.
TEST(Store, ATextKeptBeforeARewriteIsWrittenBesideTheStoreWhenReplaced) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    store.SetString("Star", "[1,oops]");
    store.SetInt("Coin", 1);
    store.Save();
    // Marks the current text for keeping. No side file appears yet, and saving an unrelated change
    // to Coin doesn't create one either.
    EXPECT_TRUE(store.KeepBeforeRewrite("Star"));
    EXPECT_FALSE(store.KeepBeforeRewrite("Star")) << "once per text";
    EXPECT_FALSE(store.KeepBeforeRewrite("Coin")) << "only texts";
    store.SetInt("Coin", 2);
    store.Save();
    EXPECT_TRUE(FilesStartingWith(tw.DataDir(), "prefs.json.Star.damaged-").empty());
    store.SetString("Star", "[1]");
    store.Save();
    auto kept = FilesStartingWith(tw.DataDir(), "prefs.json.Star.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), "[1,oops]");
    store.SetString("Star", "[2]");
    store.Save();
    // The mark covered the old text alone. Replacing "[1]" leaves no second side file, because
    // that text was not marked.
    EXPECT_EQ(FilesStartingWith(tw.DataDir(), "prefs.json.Star.damaged-").size(), 1u);
}
