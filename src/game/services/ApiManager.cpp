#include "game/services/ApiManager.h"

#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "game/services/DeviceData.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ApiManager) {
    t.Field("BaseUrl", &ApiManager::BaseUrl);
}

// Everything the task needs is copied into it before its first wait: it may finish after the
// component is gone.
engine::Task ApiManager::PostDeviceIdToken(std::string token) {
    try {
        auto request = engine::HttpRequest::Post(BaseUrl + kDeviceTokenPath);
        DeviceData data{engine::Device::UniqueIdentifier(), std::move(token)};
        std::string body = data.ToJson();
        request.SetBody(std::vector<unsigned char>(body.begin(), body.end()));
        request.SetHeader("Content-Type", "application/json");
        engine::HttpResult result = co_await request.Send();
        if (result == engine::HttpResult::Success)
            engine::Log::Info("Device Token updated successfully.");
        else
            engine::Log::Error("Failed to update device token.");
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace game
