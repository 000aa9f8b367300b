#pragma once
// Shape checks shared by the saved records: each reader answers false when the JSON value is not
// of the kind the record holds, so that a damaged text can be refused as a whole.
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

// A null list reads as the empty list.
template <class T, class ReadElement>
bool ReadList(const Json& j, std::vector<T>& out, ReadElement read) {
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) return false;
    out.reserve(j.size());
    for (const Json& e : j) {
        T v{};
        if (!read(e, v)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

// The member `name` of `obj` when present; absent members keep the record's default.
template <class Read>
bool ReadMember(const Json& obj, const char* name, Read read) {
    auto it = obj.find(name);
    if (it == obj.end()) return true;
    return read(*it);
}

}  // namespace game::json_shape
