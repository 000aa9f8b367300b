#pragma once
// The persistent key-value store: integers, floats and texts by case-sensitive key.
// Writes stay in memory until Save() (the flush), the game loop's flush at the end of a frame
// (FlushIfDue) or an orderly quit. Save() writes the whole store atomically (temporary file,
// fsync, rename) and does nothing when nothing changed.
//
// The file is DATA_DIR/prefs.json, one JSON object. Only a file that is not a JSON object is set
// aside whole (prefs.json.damaged-<timestamp>, logged) so the store starts empty. Inside the
// object a value the store does not hold (true, null, a list, an object, a number beyond what the
// store's integers and floats hold) reads as absent, is logged once and is written back exactly as
// it stood; before the game first writes over it, it is copied to prefs.json.<key>.damaged-<time>.
// A text that is not UTF-8, or bytes after the closing brace, cost only that text or those bytes:
// the whole file is copied aside first and the rest is kept. Until that copy could be written (a
// full disk), the damaged parts stay in the file exactly as they were.
//
// A file that can't be read (no permission, too large) is left as it is: the run keeps its
// changes in memory and never writes over it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Store {
public:
    // A value of the file that the store does not hold, kept as its JSON text.
    struct Unheld {
        std::string json;
        bool operator==(const Unheld&) const = default;
    };
    using Value = std::variant<int32_t, float, std::string, Unheld>;

    // The store of the run; Open() points it at a data folder (reading the file there).
    static Store& Instance();
    static std::string DefaultDataDir();
    void Open(const std::string& dataDir);
    const std::string& DataDir() const { return dataDir_; }
    std::string FilePath() const;

    // A key stored with another kind reads as the default.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int32_t v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    // False also for a value the store does not hold.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Flushes to the file when something changed; a failure is logged and retried next time.
    void Save();
    // At the end of a frame: flushes a changed store unless the last of these flushes was less
    // than FlushInterval ago, so a change reaches the disk within a second, and a busy frame
    // loop writes at most a couple of files a second. `now` is the loop's clock in seconds.
    void FlushIfDue(double now);
    static constexpr double FlushInterval = 0.5;

    // Keeps the present text of `key` before the game first replaces it: the next flush that
    // finds the key changed or removed first writes that text to prefs.json.<key>.damaged-<time>
    // beside the store. True the first time for this key and text (so the caller logs once).
    bool KeepBeforeRewrite(std::string_view key);
    bool Dirty() const { return dirty_; }
    // False when the file could not be read or set aside: the run then never writes over it.
    bool Writable() const { return !readOnly_; }
    // For tests of a failing disk: while `fail` says so for a path, writing or moving a file there
    // fails as a full disk would.
    void FailFileWritesWhen(std::function<bool(const std::string& path)> fail) { failWrites_ = std::move(fail); }
    // A free name beside the store's file for a copy: `base`-<seconds since 1970>, with -2, -3...
    // added when a file of that name already exists.
    static std::string AsideName(const std::string& base);
    // Number of files written since Open() (for tests of the no-change flush).
    int WriteCount() const { return writes_; }
    size_t Size() const { return values_.size(); }

private:
    // The parts of a partly damaged file that stay in it until the whole file is copied aside.
    struct Damage {
        std::string file;                     // the file as it was read; empty: nothing pending
        std::string what;                     // what is damaged, for the log
        std::vector<std::string> keys;        // keys whose damaged value is held as Unheld
        std::vector<std::string> rawMembers;  // "key":value pieces whose key is not UTF-8
        std::string tail;                     // bytes after the closing brace
    };
    // A value as the file held it, kept before the game first replaces it.
    struct Kept {
        Value before;
        std::string fileText;  // what the side file holds
    };

    void Load();
    bool ReadMembers(const std::string& text, std::string& damage);
    bool WriteKeptTexts();
    bool WriteDamagedFileAside();
    bool WriteFile(const std::string& path, std::string_view text);

    std::string dataDir_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Kept, std::less<>> keptTexts_;  // key -> value kept before rewrite
    Damage damage_;
    bool readOnly_ = false;
    std::function<bool(const std::string&)> failWrites_;
    bool dirty_ = false;
    bool failing_ = false;  // the last flush failed (logged once until one succeeds)
    int writes_ = 0;
    std::optional<double> lastLoopFlush_;
};

}  // namespace engine
