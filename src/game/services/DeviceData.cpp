#include "game/services/DeviceData.h"

#include <nlohmann/json.hpp>

namespace game {

std::string DeviceData::ToJson() const {
    nlohmann::ordered_json j;
    j["DeviceId"] = DeviceId;
    j["DeviceToken"] = DeviceToken;
    // Invalid UTF-8 is replaced rather than thrown on, so a bad token still gives a valid body.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
