#include "engine/core/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Store& Store::Instance() {
    static Store store;
    return store;
}

std::string Store::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fruitslice";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/fruitslice";
    return ".fruitslice";
}

std::string Store::FilePath() const { return dataDir_ + "/prefs.json"; }

void Store::Open(const std::string& dataDir) {
    dataDir_ = dataDir;
    values_.clear();
    dirty_ = false;
    Load();
}

void Store::Load() {
    std::error_code ec;
    if (!fs::exists(FilePath(), ec)) return;
    std::ifstream in(FilePath(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
    bool ok = !doc.is_discarded() && doc.is_object();
    if (ok) {
        for (auto& [k, v] : doc.items()) {
            if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
                values_[k] = static_cast<int32_t>(v.get<int64_t>());
            else if (v.is_number())
                values_[k] = v.get<float>();
            else if (v.is_string())
                values_[k] = v.get<std::string>();
            else
                ok = false;
        }
    }
    if (ok) return;
    values_.clear();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string aside = FilePath() + ".damaged-" + std::to_string(stamp);
    fs::rename(FilePath(), aside, ec);
    Log::Error("The saved data in " + FilePath() + " is damaged; it was set aside as " + aside +
               " and the game starts from defaults");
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
    if (it != values_.end() && it->second == Value(v)) return;
    values_[std::string(key)] = v;
    dirty_ = true;
}

void Store::SetFloat(std::string_view key, float v) {
    auto it = values_.find(key);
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

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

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
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    // Floats are written with a decimal point so that they read back as floats.
    std::string text = "{";
    bool first = true;
    for (auto& [k, v] : values_) {
        if (!first) text += ",";
        first = false;
        text += nlohmann::json(k).dump() + ":";
        if (auto* f = std::get_if<float>(&v)) {
            std::string n = nlohmann::json(static_cast<double>(*f)).dump();
            if (n.find_first_of(".eE") == std::string::npos && n != "null") n += ".0";
            text += n == "null" ? "0.0" : n;
        } else if (auto* i = std::get_if<int32_t>(&v)) {
            text += std::to_string(*i);
        } else {
            text += nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace);
        }
    }
    text += "}";
    std::string tmp = FilePath() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t off = 0;
        while (ok && off < text.size()) {
            ssize_t n = ::write(fd, text.data() + off, text.size() - off);
            if (n <= 0) ok = false;
            else off += static_cast<size_t>(n);
        }
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok) {
        fs::rename(tmp, FilePath(), ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        Log::Error("The saved data couldn't be written to " + FilePath() + "; it stays in memory");
        return;
    }
    dirty_ = false;
    ++writes_;
}

}  // namespace engine
