/*
 * Keeps typed values in a map in memory and moves them to and from one JSON object on disk. Open()
 * resets the state and loads the file through ReadMembers, which sorts members into usable values,
 * values held as raw JSON, and damaged pieces waiting for a copy of the file. Setters and deletes
 * touch only the map and mark it changed; Save() then writes the copies of replaced values first
 * and the store file last. A read-only state, set when the file can't be read or moved, cuts off
 * that last path. Nothing here takes a lock, so callers on several threads must order their own
 * calls.
 */
#include "engine/core/Store.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileIO.h"
#include "engine/core/JsonScan.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// Made on the first call. Until Open() runs its folder is empty, which makes Save() do nothing.
Store& Store::Instance() {
    static Store store;
    return store;
}

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/fruitslice; with neither variable it is a folder relative to the working
// directory.
std::string Store::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fruitslice";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/fruitslice";
    return ".fruitslice";
}

std::string Store::FilePath() const { return dataDir_ + "/prefs.json"; }

// Changes not yet saved are dropped, not flushed, so call Save() first to keep them. The hook that
// makes writes fail is the one member left as it was. Load() has to come last: it reads dataDir_
// and may set readOnly_, damage_ and the kept texts.
void Store::Open(const std::string& dataDir) {
    dataDir_ = dataDir;
    values_.clear();
    keptTexts_.clear();
    damage_ = {};
    readOnly_ = false;
    dirty_ = false;
    failing_ = false;
    writes_ = 0;
    lastLoopFlush_.reset();
    Load();
}

namespace {

// Whole seconds, so two copies made within one second get the same stamp; AsideName adds the
// counter that tells them apart.
std::string NowStamp() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// Deeper values than this are refused by the game's own readers anyway; kept as they are.
constexpr int MaxStoredDepth = 1 << 20;

// A short quote of a value for the log.
std::string Quote(std::string_view json) {
    constexpr size_t Shown = 60;
    return json.size() <= Shown ? std::string(json) : std::string(json.substr(0, Shown)) + "...";
}

// An integer of the file that fits in 32 bits, or a float of the file that a float holds.
std::optional<Store::Value> ReadNumber(std::string_view token) {
    // The spelling decides the kind: 5 is an integer, 5.0 and 5e0 are floats. 2147483648 is one
    // past the int32 range, so it gives nothing and the caller keeps its JSON text instead of
    // rounding it.
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (token.find_first_of(".eE") == std::string_view::npos) {
        int32_t i = 0;
        auto [p, ec] = std::from_chars(first, last, i);
        if (ec == std::errc() && p == last) return Store::Value(i);
        return std::nullopt;
    }
    float f = 0;
    auto [p, ec] = std::from_chars(first, last, f);
    if (ec == std::errc() && p == last && std::isfinite(f)) return Store::Value(f);
    return std::nullopt;
}

// A key as it appears in a side file's name.
std::string SideKey(std::string_view key) {
    std::string safe;
    // Different keys can give one name: "a.b" and "a_b" both become "a_b", and AsideName then
    // keeps their files apart. The cast matters because isalnum is undefined for a negative char.
    for (char c : key) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return safe;
}

// A JSON text value decoded, or nothing when it is not one (a bad escape, bytes not UTF-8).
std::optional<std::string> ReadText(std::string_view token) {
    // With exceptions turned off, a parse failure comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(token, nullptr, false);
    if (j.is_discarded() || !j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

}  // namespace

std::string Store::AsideName(const std::string& base) {
    std::string name = base + "-" + NowStamp();
    std::error_code ec;
    // With the stamp at 1000, a taken base-1000 leads to base-1000-2, then base-1000-3. The name
    // is only found free, not reserved.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + NowStamp() + "-" + std::to_string(n);
    return name;
}

bool Store::WriteFile(const std::string& path, std::string_view text) {
    // The hook is asked before the disk is touched; when none is set, the write goes straight
    // ahead.
    if (failWrites_ && failWrites_(path)) return false;
    return WriteFileAtomically(path, text);
}

// A missing file is a normal first run: the store stays empty and writable, and nothing is marked
// as changed.
void Store::Load() {
    FileRead read = ReadFileBounded(FilePath(), MaxStoreFileBytes);
    if (read.missing) return;
    if (!read.ok) {
        // Not damaged, only out of reach: it is neither moved nor written over.
        readOnly_ = true;
        Log::Error("The saved data in " + FilePath() + " couldn't be read (" + read.error +
                   "); it is left as it is, and this run keeps its changes in memory only");
        return;
    }
    const std::string& text = read.text;
    std::string damage;
    if (ReadMembers(text, damage)) {
        if (damage.empty()) return;
        // Damage inside the object costs only what is damaged, once the file as it was is kept.
        damage_.file = text;
        // Both fields must be filled before the call below, which takes an empty damage_.file as
        // nothing to copy and uses the description in its log line.
        damage_.what = damage;
        if (WriteDamagedFileAside()) return;
        Log::Error("The saved data in " + FilePath() + " is partly damaged (" + damage +
                   "); no copy could be set aside yet, so the damaged parts stay in the file as they are "
                   "until one is, and the rest is kept");
        return;
    }
    values_.clear();
    damage_ = {};
    // Moved, not copied: this frees the store's name, so the next Save() creates a new file there.
    std::string aside = AsideName(FilePath() + ".damaged");
    std::error_code ec;
    if (failWrites_ && failWrites_(aside))
        ec = std::make_error_code(std::errc::no_space_on_device);
    else
        fs::rename(FilePath(), aside, ec);
    if (ec) {
        // The damaged file still has the store's name, so a later Save() would replace the only
        // copy of it.
        readOnly_ = true;
        Log::Error("The saved data in " + FilePath() + " is damaged (" + damage + ") and couldn't be set aside (" +
                   ec.message() + "); it is left as it is, the game starts from defaults and this run keeps its "
                   "changes in memory only");
        return;
    }
    Log::Error("The saved data in " + FilePath() + " is damaged (" + damage + "); it was set aside as " + aside +
               " and the game starts from defaults");
}

// Copies the partly damaged file as it was beside the store; once it is there the damaged parts
// are dropped from the store. False (nothing dropped) when the copy couldn't be written.
bool Store::WriteDamagedFileAside() {
    // Save() calls this on each write, so having nothing pending counts as success.
    if (damage_.file.empty()) return true;
    const std::string aside = AsideName(FilePath() + ".damaged");
    // damage_ stays complete on failure, which lets the next Save() try again.
    if (!WriteFile(aside, damage_.file)) return false;
    Log::Error("The saved data in " + FilePath() + " is partly damaged (" + damage_.what + "); a copy was set aside as " +
               aside + " and the rest is kept");
    for (const std::string& key : damage_.keys) {
        auto it = values_.find(key);
        // The game may have set this key since the load. Only a value still held as raw JSON is
        // dropped; a newer integer, float or text stays.
        if (it != values_.end() && std::holds_alternative<Unheld>(it->second)) values_.erase(it);
        // The copy of the whole file already holds the old value, so it needs no side file of its
        // own.
        keptTexts_.erase(key);
    }
    damage_ = {};
    return true;
}

// Reads the members of the file's object. False when the file is not a JSON object at all;
// otherwise `damage` says what was dropped, if anything.
bool Store::ReadMembers(const std::string& text, std::string& damage) {
    auto note = [&](const std::string& what) { damage += (damage.empty() ? "" : "; ") + what; };
    size_t p = SkipJsonBlanks(text, 0);
    if (p >= text.size() || text[p] != '{') {
        note(p >= text.size() ? "the file is empty" : "the file is not a JSON object");
        return false;
    }
    // The whole object is scanned before a member is taken. The loop below can therefore step over
    // commas and colons unchecked, and a file cut off halfway adds nothing to the store.
    JsonScan whole = ScanJsonValue(text, p, MaxStoredDepth);
    if (!whole.ok) {
        note(whole.error + " at byte " + std::to_string(whole.end));
        return false;
    }
    p = SkipJsonBlanks(text, p + 1);
    // In {"a":1,"b":[2]} the first turn takes "a" and 1 and stops at the comma; the second skips
    // it, takes "b" and [2], and ends on the brace. A key that occurs twice is assigned twice, so
    // {"a":1,"a":2} reads as 2.
    while (p < text.size() && text[p] != '}') {
        if (text[p] == ',') p = SkipJsonBlanks(text, p + 1);
        JsonScan name = ScanJsonValue(text, p, 0);
        const std::string_view nameToken = std::string_view(text).substr(p, name.end - p);
        p = SkipJsonBlanks(text, name.end);
        p = SkipJsonBlanks(text, p + 1);  // the colon, checked by the whole scan
        JsonScan value = ScanJsonValue(text, p, MaxStoredDepth);
        const std::string_view token = std::string_view(text).substr(p, value.end - p);
        p = SkipJsonBlanks(text, value.end);

        std::optional<std::string> key = name.badUtf8 ? std::nullopt : ReadText(nameToken);
        if (!key) {
            note("a key that is not UTF-8 text was dropped");
            // Without a readable key the member has no place in the map, so its raw text is kept
            // for Save() to write back.
            damage_.rawMembers.push_back(std::string(nameToken) + ":" + std::string(token));
            continue;
        }
        // A damaged value is held as it stands until the file is copied aside.
        auto keepDamaged = [&] {
            // Three records work together: values_ lets Save() write the token back unchanged,
            // keptTexts_ gives it a side file if the game replaces it first, and damage_.keys
            // tells WriteDamagedFileAside what to drop.
            values_[*key] = Unheld{std::string(token)};
            keptTexts_[*key] = Kept{Unheld{std::string(token)}, std::string(token)};
            damage_.keys.push_back(*key);
        };
        if (token[0] == '"') {
            std::optional<std::string> v = value.badUtf8 ? std::nullopt : ReadText(token);
            if (v) {
                values_[*key] = std::move(*v);
            } else {
                note("the text of \"" + *key + "\" is not UTF-8 text and was dropped");
                keepDamaged();
            }
            continue;
        }
        if (token[0] == '-' || (token[0] >= '0' && token[0] <= '9')) {
            // A number that doesn't fit, such as 3000000000, falls through and is held as JSON
            // text below.
            if (std::optional<Value> v = ReadNumber(token)) {
                values_[*key] = std::move(*v);
                continue;
            }
        }
        if (value.badUtf8) {
            note("the value of \"" + *key + "\" holds bytes that are not UTF-8 and was dropped");
            keepDamaged();
            continue;
        }
        // Kept the same way as a damaged value but not listed in damage_.keys, so it outlives the
        // copy of the whole file. While both entries are equal, WriteKeptTexts sees it as not yet
        // replaced.
        values_[*key] = Unheld{std::string(token)};
        keptTexts_[*key] = Kept{Unheld{std::string(token)}, std::string(token)};
        Log::Warning("The saved value \"" + *key + "\" (" + Quote(token) +
                     ") is not an integer, float or text of the store; the game reads it as absent and keeps "
                     "it as it is, and copies it to " + FilePath() + "." + SideKey(*key) +
                     ".damaged-<time> before it first writes over it");
    }
    // Blanks alone after the brace are no damage. The tail starts right at the brace, so blanks
    // before the stray bytes are written back too.
    if (SkipJsonBlanks(text, whole.end) < text.size()) {
        note("stray bytes after the closing brace were dropped");
        damage_.tail = text.substr(whole.end);
    }
    return true;
}

int32_t Store::GetInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

float Store::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void Store::SetInt(std::string_view key, int32_t v) {
    auto it = values_.find(key);
    // Kind and content must both match: setting integer 1 over float 1.0 is a change.
    if (it != values_.end() && it->second == Value(v)) return;
    values_[std::string(key)] = v;
    dirty_ = true;
}

void Store::SetFloat(std::string_view key, float v) {
    auto it = values_.find(key);
    // NaN equals nothing, itself included, so setting it marks the store as changed each time.
    if (it != values_.end() && std::holds_alternative<float>(it->second) && std::get<float>(it->second) == v) return;
    values_[std::string(key)] = v;
    dirty_ = true;
}

void Store::SetString(std::string_view key, std::string_view v) {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<std::string>(it->second) && std::get<std::string>(it->second) == v)
        return;
    values_[std::string(key)] = std::string(v);
    dirty_ = true;
}

bool Store::HasKey(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !std::holds_alternative<Unheld>(it->second);
}

// The entry in keptTexts_ stays, and its value now being gone is what makes the next Save() write
// the side file.
void Store::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Store::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Store::Save() {
    if (!dirty_ || dataDir_.empty()) return;
    if (readOnly_) {
        if (!failing_)
            Log::Error("The saved data in " + FilePath() +
                       " is left as it is (see above); the changes of this run stay in memory only");
        // dirty_ stays set, and this flag keeps later calls from logging the same message again.
        failing_ = true;
        return;
    }
    std::error_code ec;
    // The folder must exist before the side files and the store are written. The error isn't
    // looked at here, since a write that fails below is reported anyway.
    fs::create_directories(dataDir_, ec);
    // Has to run before the text is built, because on success it removes entries from values_ and
    // empties the raw members and the tail.
    WriteDamagedFileAside();  // until it is written, the damaged parts are written back as they were
    // Floats are written with a decimal point so that they read back as floats.
    std::string text = "{";
    bool first = true;
    for (const std::string& raw : damage_.rawMembers) {
        if (!first) text += ",";
        first = false;
        text += raw;
    }
    for (auto& [k, v] : values_) {
        if (!first) text += ",";
        first = false;
        text += nlohmann::json(k).dump() + ":";
        if (auto* f = std::get_if<float>(&v)) {
            // Widening to double loses nothing: 0.1f is written as 0.10000000149011612 and reads
            // back as the same float. NaN and infinities come out of the library as null and are
            // written as 0.0, so the key stays a float.
            std::string n = nlohmann::json(static_cast<double>(*f)).dump();
            if (n.find_first_of(".eE") == std::string::npos && n != "null") n += ".0";
            text += n == "null" ? "0.0" : n;
        } else if (auto* i = std::get_if<int32_t>(&v)) {
            text += std::to_string(*i);
        } else if (auto* u = std::get_if<Unheld>(&v)) {
            text += u->json;
        } else {
            // Bytes that aren't UTF-8 become replacement characters in the file, where the default
            // handler would throw. The text in memory keeps its bytes.
            text += nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace);
        }
    }
    text += "}" + damage_.tail;
    // The texts kept before a rewrite reach the disk before the file that replaces them.
    if (!WriteKeptTexts() || !WriteFile(FilePath(), text)) {
        if (!failing_)
            Log::Error("The saved data couldn't be written to " + FilePath() + "; it stays in memory");
        failing_ = true;
        return;
    }
    failing_ = false;
    dirty_ = false;
    // Counts writes of the store file only, not side files or copies.
    ++writes_;
}

void Store::FlushIfDue(double now) {
    if (!dirty_) return;
    // After a flush at 10.0 s, a change at 10.2 s waits at 10.3 s and is written by the first
    // frame from 10.5 s on. The time is noted before Save(), so a failing disk is retried at this
    // pace too, not on each frame.
    if (lastLoopFlush_ && now - *lastLoopFlush_ < FlushInterval) return;
    lastLoopFlush_ = now;
    Save();
}

// Applies to texts only; a value held as raw JSON was already kept when the file was read. The
// store isn't marked as changed, so keeping a text causes no write by itself.
bool Store::KeepBeforeRewrite(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return false;
    const std::string& text = std::get<std::string>(it->second);
    auto kept = keptTexts_.find(key);
    if (kept != keptTexts_.end() && kept->second.before == it->second) return false;
    // The side file gets the decoded text, without JSON quotes or escapes.
    keptTexts_[std::string(key)] = Kept{text, text};
    return true;
}

bool Store::WriteKeptTexts() {
    for (auto it = keptTexts_.begin(); it != keptTexts_.end();) {
        auto now = values_.find(it->first);
        // Compares values, not whether a setter ran: a text changed and set back before the flush
        // needs no side file.
        if (now != values_.end() && now->second == it->second.before) {
            ++it;  // not replaced yet: the file still holds it
            continue;
        }
        std::string side = AsideName(FilePath() + "." + SideKey(it->first) + ".damaged");
        // Entries written so far are already erased, so the next try goes on with the rest and
        // doesn't copy them twice.
        if (!WriteFile(side, it->second.fileText)) return false;
        Log::Warning("The saved value \"" + it->first + "\" as it was before the game replaced it is kept in " +
                     side);
        it = keptTexts_.erase(it);
    }
    return true;
}

}  // namespace engine
