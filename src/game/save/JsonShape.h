#pragma once
// Shape checks shared by the saved records: each reader answers false when the JSON value is not
// of the kind the record holds; lists are read entry by entry, so a damaged entry is skipped and
// its good neighbours are kept.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::json_shape {

using Json = nlohmann::ordered_json;

inline bool ReadInt(const Json& j, int32_t& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

inline bool ReadBool(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// A null text reads as the empty text.
inline bool ReadString(const Json& j, std::string& out) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// What one read of a stored text skipped: each entry that is not of its shape, named by its
// place in the text and quoted.
class Skipped {
  public:
    void Note(const std::string& place, const Json& entry) {
        constexpr size_t Shown = 80;
        std::string text = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() > Shown) text = text.substr(0, Shown) + "...";
        entries_.push_back(place + " " + text);
    }
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
};

// A list read entry by entry, so that one damaged entry costs only itself: an entry that `read`
// refuses is skipped and noted. A null list reads as the empty list; false when `j` is no list.
// `read` is called as read(entry, value, skipped, place).
template <class T, class ReadElement>
bool ReadList(const Json& j, std::vector<T>& out, ReadElement read, Skipped& skipped,
              const std::string& place) {
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) return false;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = place + "[" + std::to_string(i) + "]";
        T v{};
        if (read(j[i], v, skipped, at))
            out.push_back(std::move(v));
        else
            skipped.Note(at, j[i]);
    }
    return true;
}

// A reader of one value, for ReadList, that has no entries of its own to skip.
template <class Read>
auto Whole(Read read) {
    return [read](const Json& e, auto& v, Skipped&, const std::string&) { return read(e, v); };
}

// A reader of one saved record, for ReadList: the record's own FromJson, found beside its type.
inline constexpr auto Record = [](const Json& e, auto& v, Skipped& skipped, const std::string& place) {
    return FromJson(e, v, skipped, place);
};

// The member `name` of `obj` when present; absent members keep the record's default.
template <class Read>
bool ReadMember(const Json& obj, const char* name, Read read) {
    auto it = obj.find(name);
    if (it == obj.end()) return true;
    return read(*it);
}

}  // namespace game::json_shape
