/*
 * Exercises the key-value store through its calls and through the text of prefs.json on disk. The
 * usual path is to write a file or set values, call tw.Restart so that the store loads from disk
 * again, and then look at the values, the log and the side files in DataDir. Setters change memory
 * and mark the store dirty; Save or FlushIfDue takes the changes to the file. FullDisk makes
 * chosen writes fail, so that the state between a failed write and its retry can be checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/core/Store.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A file that can't be opened reads as empty text, so a match with non-empty text also shows that
// the file exists.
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
    // Written as 1.0 and not as 1: the decimal point is what tells a float from an int when the
    // file is read again.
    store.SetFloat("MusicVol", 1.0f);
    store.SetFloat("Half", 0.5f);
    // JSON inside a text stays a text: its quotes are escaped in the file and it is not merged
    // into the outer object.
    store.SetString("Star", R"([{"chapterNumber":1}])");
    store.SetString("Accent", "Équipé");
    store.Save();
    // The keys come out sorted, not in the order they were set, so the whole file can be compared
    // as one string.
    EXPECT_EQ(ReadFile(store.FilePath()),
              R"({"Accent":"Équipé","Coin":12,"Half":0.5,"MusicVol":1.0,"Star":"[{\"chapterNumber\":1}]"})");

    tw.Restart();
    // Fetched again after the restart, so that the values come from the store that was loaded from
    // the file.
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
    // Restarting does not save on the way out: "B" was set but not flushed, so it is lost, while
    // "A" was saved.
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
    // An emptied store still writes its file, as an empty object, instead of removing it.
    EXPECT_EQ(ReadFile(store.FilePath()), "{}");
}

TEST(Store, DamagedFileIsSetAsideLoggedAndTheGameStartsFromDefaults) {
    // None of these is a whole JSON object: cut short, an array, mismatched brackets, plain words,
    // and an empty file, which counts as damaged too.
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
        // The file is moved rather than copied, so nothing is left under the old name until the
        // next save.
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(Store, FailedFlushIsLoggedAndRetried) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    std::string blocker = tw.DataDir() + "/blocked";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    // A plain file stands where a folder is needed, so the path can't be created and the save has
    // to fail.
    store.Open(blocker + "/inner");
    store.SetInt("Coin", 3);
    store.Save();
    EXPECT_TRUE(tw.LoggedContaining("couldn't be written", LogLevel::Error));
    // A failed save leaves the store dirty, which is why the Save below writes without another
    // SetInt. With the blocker gone it also creates the missing folders.
    EXPECT_TRUE(store.Dirty());
    fs::remove(blocker);
    store.Save();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(fs::exists(blocker + "/inner/prefs.json"));
}

namespace {
// Matches the prefix against the file name alone but returns the full path. The order of a
// directory listing is not fixed, so callers check the count before they use an element.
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
    // Either kinds without a getter or numbers out of range: 99999999999 is above the int maximum
    // of 2147483647, -2147483649 is one below the minimum, 1e39 is beyond the largest float (about
    // 3.4e38) and 1e-50 is too small for one.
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
        EXPECT_EQ(store.GetInt("Xp", -5), -5);
        EXPECT_EQ(store.GetFloat("Xp", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("Xp", "none"), "none");
        EXPECT_FALSE(store.HasKey("Xp"));
        // Still one warning after three reads and a HasKey, so asking for the key does not log
        // again.
        EXPECT_EQ(tw.CountLogged("\"Xp\"", LogLevel::Warning), 1);
        EXPECT_FALSE(tw.LoggedContaining("damaged", LogLevel::Error));
        store.SetInt("Coin", 8);
        store.Save();
        // The value returns in its own characters, so 1e400 is not reformatted. Only its place
        // changes: sorting moves "Xp" from first to last.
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
        // The copy holds the whole file as it was, not just the damaged part.
        EXPECT_EQ(ReadFile(copies[0]), file);
        EXPECT_EQ(ReadFile(path), file) << "nothing is rewritten before something changes";
    }
}

// The game loop's flush: a change is written at the end of the frame, later changes wait for the
// flush interval, and a store with nothing changed writes nothing.
TEST(Store, TheLoopFlushWritesChangesWithinTheIntervalAndNothingElse) {
    testing_support::TestWorld tw;
    Store& store = Store::Instance();
    const int writes = store.WriteCount();
    // The caller passes the time in, so the test needs no real waiting. Nothing has changed yet,
    // so being due is not enough to cause a write.
    store.FlushIfDue(10.0);
    EXPECT_EQ(store.WriteCount(), writes);
    store.SetInt("Coin", 1);
    store.FlushIfDue(10.0);
    EXPECT_EQ(store.WriteCount(), writes + 1);
    store.SetInt("Coin", 2);
    // The last write was at 10.0. Half an interval later the change still waits; at exactly one
    // interval it is written.
    store.FlushIfDue(10.0 + Store::FlushInterval / 2);
    EXPECT_EQ(store.WriteCount(), writes + 1);
    store.FlushIfDue(10.0 + Store::FlushInterval);
    EXPECT_EQ(store.WriteCount(), writes + 2);
    EXPECT_EQ(ReadFile(store.FilePath()), "{\"Coin\":2}");
    // 36 further calls, from 11 to 19.75, with nothing changed: the passing of intervals alone
    // writes nothing.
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
    // Only marks the present text. Saving a change to "Coin" brings no side file; one appears
    // after "Star" itself is replaced.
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
    // The first replacement used up the mark, so "[1]" gets no side file of its own.
    store.SetString("Star", "[2]");
    store.Save();
    EXPECT_EQ(FilesStartingWith(tw.DataDir(), "prefs.json.Star.damaged-").size(), 1u);
}

namespace {
// Makes the store's writes fail as a full disk would while `full` says so, for the length of a
// test.
struct FullDisk {
    std::function<bool(const std::string&)> full;
    explicit FullDisk(std::function<bool(const std::string&)> when) : full(std::move(when)) {
        // The function handed to the store captures this object's address, so the object must stay
        // where it is; that is why copying is deleted below.
        Store::Instance().FailFileWritesWhen([this](const std::string& path) { return full && full(path); });
    }
    // The function stays in force across tw.Restart, so it has to be taken out here, or a later
    // write would call into a dead object.
    ~FullDisk() { Store::Instance().FailFileWritesWhen({}); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// A damaged part whose copy can't be written yet stays in the file exactly as it was, whatever
// the game writes meanwhile; once the copy is written, the file drops it.
TEST(Store, ADamagedPartStaysInTheFileUntilItsCopyIsWritten) {
    // The texts below are split after \xff because a hex escape takes in every hex digit that
    // follows it, and the next character is a 3.
    struct Case {
        std::string file;
        std::string damagedPart;
        bool onlyCopiesFail;  // otherwise every write fails, the store's own file too
    } cases[] = {
        {"{\"Accessibles\":\"0 1 \xff" "3 \",\"Coin\":7}", "\"Accessibles\":\"0 1 \xff" "3 \"", false},
        {"{\"Accessibles\":\"0 1 \xff" "3 \",\"Coin\":7}", "\"Accessibles\":\"0 1 \xff" "3 \"", true},
        {"{\"Coin\":7,\"\xffKey\":[1]}", "\"\xffKey\":[1]", true},
        {"{\"Coin\":7,\"Odd\":[\"\xc3\"]}", "\"Odd\":[\"\xc3\"]", true},
        {"{\"Coin\":7} trailing", "} trailing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.onlyCopiesFail ? " (copies fail)" : " (every write fails)"));
        testing_support::TestWorld tw;
        const std::string path = Store::Instance().FilePath();
        { std::ofstream(path, std::ios::binary) << c.file; }
        bool full = true;
        // Holds full by reference, so clearing that flag later ends the failures at once. It is in
        // place before the restart because the first attempt to copy comes while the file is
        // loaded.
        FullDisk disk([&](const std::string& p) { return full && (!c.onlyCopiesFail || Contains(p, ".damaged")); });
        tw.Restart();
        Store& store = Store::Instance();
        EXPECT_EQ(store.GetInt("Coin"), 7);
        EXPECT_FALSE(store.HasKey("Accessibles"));
        EXPECT_TRUE(tw.LoggedContaining("no copy could be set aside yet", LogLevel::Error));
        // The log must not claim a copy that doesn't exist; this wording is expected only after
        // the disk has space again.
        EXPECT_FALSE(tw.LoggedContaining("set aside as", LogLevel::Error));

        store.SetInt("Coin", 8);
        store.Save();
        EXPECT_TRUE(Contains(ReadFile(path), c.damagedPart));
        // When every write fails, the file keeps its old "Coin" of 7. When only copies fail, the
        // save goes through and carries the damaged part along with the new value.
        if (c.onlyCopiesFail) {
            EXPECT_TRUE(Contains(ReadFile(path), "\"Coin\":8"));
        }
        // The game writing the damaged key itself doesn't cost its old text either.
        store.SetString("Accessibles", "0 1 ");
        store.Save();
        EXPECT_TRUE(Contains(ReadFile(path), c.damagedPart));

        full = false;  // space comes back
        store.SetInt("Coin", 9);
        store.Save();
        auto copies = FilesStartingWith(tw.DataDir(), "prefs.json.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        // The copy equals the file as it was first read, with "Coin" still 7, even in the rows
        // where saves have rewritten the file since then.
        EXPECT_EQ(ReadFile(copies[0]), c.file);
        EXPECT_TRUE(tw.LoggedContaining("a copy was set aside as " + copies[0], LogLevel::Error));
        EXPECT_FALSE(Contains(ReadFile(path), c.damagedPart));
        // With the copy written, the damaged part is gone and the text the game set for
        // "Accessibles" stands alone under its key.
        EXPECT_EQ(ReadFile(path), "{\"Accessibles\":\"0 1 \",\"Coin\":9}");
        EXPECT_FALSE(store.Dirty());
    }
}

// A value the store does not hold is copied beside the store before the game first writes over
// it, and the log says where; while that copy can't be written, the file keeps the value.
TEST(Store, AValueTheStoreDoesNotHoldIsCopiedAsideBeforeTheGameWritesOverIt) {
    struct Case {
        const char* key;
        const char* token;
        // A function for each row, because the rows use different calls. DeleteKey is among them:
        // removing the key loses the old value just as writing over it does.
        std::function<void(Store&)> write;
        const char* written;
    } cases[] = {
        {"musicVolume", "99999999999", [](Store& s) { s.SetFloat("musicVolume", 1.0f); }, "\"musicVolume\":1.0"},
        {"musicVolume", "1e-50", [](Store& s) { s.SetFloat("musicVolume", 1.0f); }, "\"musicVolume\":1.0"},
        {"musicVolume", "2147483648", [](Store& s) { s.SetFloat("musicVolume", 1.0f); }, "\"musicVolume\":1.0"},
        {"AlreadyShownInfoPop", "false", [](Store& s) { s.SetString("AlreadyShownInfoPop", "[2]"); },
         "\"AlreadyShownInfoPop\":\"[2]\""},
        {"Points", "1e-50", [](Store& s) { s.SetInt("Points", 11); }, "\"Points\":11"},
        {"Points", "{\"a\":[null]}", [](Store& s) { s.DeleteKey("Points"); }, "{\"Coin\":7}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.token);
        testing_support::TestWorld tw;
        const std::string path = Store::Instance().FilePath();
        const std::string file = std::string("{\"Coin\":7,\"") + c.key + "\":" + c.token + "}";
        { std::ofstream(path) << file; }
        bool full = true;
        FullDisk disk([&](const std::string& p) { return full && Contains(p, ".damaged"); });
        tw.Restart();
        Store& store = Store::Instance();
        // "<time>" is literal text in this message: the copy is not made yet, so its final name
        // can't be given.
        EXPECT_TRUE(tw.LoggedContaining("copies it to " + path + "." + c.key + ".damaged-<time> before it first",
                                        LogLevel::Warning));
        c.write(store);
        store.Save();
        EXPECT_EQ(ReadFile(path), file) << "not written over while its copy can't be written";
        EXPECT_TRUE(store.Dirty());

        full = false;
        // No new setter call is needed: the change held back by the failed copy is still pending,
        // and this save makes the copy and then writes the file.
        store.Save();
        auto kept = FilesStartingWith(tw.DataDir(), std::string("prefs.json.") + c.key + ".damaged-");
        ASSERT_EQ(kept.size(), 1u);
        // Unlike the copy of a damaged file, this one holds the text of the one value and nothing
        // else.
        EXPECT_EQ(ReadFile(kept[0]), c.token);
        EXPECT_TRUE(tw.LoggedContaining("is kept in " + kept[0], LogLevel::Warning));
        EXPECT_TRUE(Contains(ReadFile(path), c.written)) << ReadFile(path);
    }
}

// A store that can't be read is reported with the system's reason, neither moved nor written
// over, and the run says its changes stay in memory; a damaged file that can't be set aside is
// not reported as set aside.
TEST(Store, AStoreOutOfReachIsLeftAsItIsAndTheLogSaysSo) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* says;
    };
    std::vector<Case> cases = {
        {"a folder in its place", [](const std::string& p) { fs::create_directory(p); },
         "couldn't be read (Is a directory)"},
        {"endless", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "couldn't be read (the file is larger than 16 MB"},
        {"damaged and can't be set aside", [](const std::string& p) { std::ofstream(p) << "not json"; },
         "is damaged (the file is not a JSON object) and couldn't be set aside"},
    };
    if (::geteuid() != 0)  // the superuser reads whatever the permissions say
        cases.push_back({"no permission",
                         [](const std::string& p) {
                             std::ofstream(p) << "{\"Coin\":7}";
                             fs::permissions(p, fs::perms::none);
                         },
                         "couldn't be read (Permission denied)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld tw;
        const std::string path = Store::Instance().FilePath();
        c.make(path);
        // Looks at the link itself and not at its target, so the comparison after the save can
        // tell whether the link or folder was replaced by a plain file.
        const auto status = fs::symlink_status(path);
        // Matters most in the "not json" row, where a file that could be set aside would be moved
        // out of the way and the store would go on as usual.
        FullDisk disk([](const std::string& p) { return Contains(p, ".damaged"); });
        tw.Restart();
        Store& store = Store::Instance();
        EXPECT_TRUE(tw.LoggedContaining(c.says, LogLevel::Error));
        EXPECT_FALSE(tw.LoggedContaining("set aside as", LogLevel::Error));
        EXPECT_FALSE(tw.LoggedContaining("the file is empty", LogLevel::Error));
        // For the rest of the run the store works in memory only: setters and getters behave as
        // usual, and Save logs an error instead of touching the path.
        EXPECT_FALSE(store.Writable());
        store.SetInt("Coin", 9);
        EXPECT_EQ(store.GetInt("Coin"), 9);
        store.Save();
        EXPECT_TRUE(tw.LoggedContaining("the changes of this run stay in memory only", LogLevel::Error));
        EXPECT_EQ(fs::symlink_status(path).type(), status.type());
        // The prefix ends in a dot, so prefs.json itself doesn't match and any side file would.
        EXPECT_TRUE(FilesStartingWith(tw.DataDir(), "prefs.json.").empty());
        std::error_code ec;
        // Gives the owner back the access that the "no permission" row took away. The form with an
        // error code doesn't throw when the change is refused, as it can be for the link to
        // /dev/zero.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    }
}
