#pragma once
// Uploads the device's push token to the game server: one POST of DeviceData as JSON to
// BaseUrl + "api/Notification/update-device-token". The upload runs on its own and logs its
// outcome; it never fails toward its caller.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Registry.h"
#include "engine/services/Http.h"

namespace game {

class ApiManager : public engine::Component {
  public:
    static constexpr const char* kDeviceTokenPath = "api/Notification/update-device-token";

    // The game server's base address, ending in "/".
    std::string BaseUrl;

    engine::Task PostDeviceIdToken(std::string token);
};

}  // namespace game
