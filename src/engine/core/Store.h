#pragma once
// The persistent key-value store: integers, floats and texts by case-sensitive key.
// Writes stay in memory until Save() (the flush) or an orderly quit. Save() writes the whole
// store atomically (temporary file, fsync, rename) and does nothing when nothing changed.
// The file is DATA_DIR/prefs.json, one JSON object. A damaged file is set aside as
// prefs.json.damaged-<timestamp>, logged, and the store starts empty.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Store {
public:
    using Value = std::variant<int32_t, float, std::string>;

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
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Flushes to the file when something changed; a failure is logged and retried next time.
    void Save();
    bool Dirty() const { return dirty_; }
    // Number of files written (for tests of the no-change flush).
    int WriteCount() const { return writes_; }
    size_t Size() const { return values_.size(); }

private:
    void Load();

    std::string dataDir_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    int writes_ = 0;
};

}  // namespace engine
