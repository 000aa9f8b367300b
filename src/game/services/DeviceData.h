#pragma once
// The body of the device-token upload: {"DeviceId":"…","DeviceToken":"…"}, compact, UTF-8.
#include <string>

namespace game {

struct DeviceData {
    std::string DeviceId;
    std::string DeviceToken;

    // Compact JSON with the two members in this order and the standard escaping.
    std::string ToJson() const;
};

}  // namespace game
