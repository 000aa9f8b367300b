/*
 * Links the push service's events to the token upload. Awake decides which instance stays and
 * finds the uploader, while OnEnable and OnDisable add and remove the two handlers by their saved
 * ids. A received token goes through a routine to ApiManager, and messages are only logged.
 */
#include "game/services/PushNotifyManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/ApiManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PushNotifyManager) {}

void PushNotifyManager::Awake() {
    if (Instance) {
        engine::Destroy(&GetEntity());
        return;
    }
    Instance = this;
    _apiManager = GetComponent<ApiManager>();
    GetWorld().KeepAcrossLoads(GetEntity());
}

void PushNotifyManager::OnEnable() {
    // The handlers hold a checked reference, so an event that arrives after the component is
    // destroyed is ignored.
    engine::Ref<PushNotifyManager> self(this);
    tokenHandler_ = engine::PushMessaging::AddTokenReceived([self](const auto& sender, const auto& e) {
        if (self) self->OnTokenReceived(sender, e);
    });
    messageHandler_ = engine::PushMessaging::AddMessageReceived([self](const auto& sender, const auto& e) {
        if (self) self->OnMessageReceived(sender, e);
    });
}

void PushNotifyManager::OnDisable() {
    engine::PushMessaging::RemoveTokenReceived(tokenHandler_);
    engine::PushMessaging::RemoveMessageReceived(messageHandler_);
    tokenHandler_ = messageHandler_ = 0;
}

void PushNotifyManager::Start() {
    // The callback captures nothing, so it doesn't depend on this component still existing when
    // the answer comes.
    engine::PushMessaging::CheckDependencies([](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available)
            engine::Log::Error(std::string("Could not resolve all push messaging dependencies: ") +
                               engine::Name(status));
    });
}

void PushNotifyManager::OnTokenReceived(const engine::PushModule&, const engine::TokenReceivedEventArgs& e) {
    // The token is the device's address for messages: it is never written to the log.
    engine::Log::Info("Received a push registration token.");
    StartRoutine(PostDeviceToken(e.Token), "PostDeviceToken");
}

void PushNotifyManager::OnMessageReceived(const engine::PushModule&, const engine::MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.Message.From);
}

// The token is taken by value because the routine may outlive the event arguments it came from.
engine::Routine PushNotifyManager::PostDeviceToken(std::string token) {
    if (_apiManager)
        _apiManager->PostDeviceIdToken(std::move(token));
    else
        engine::Log::Error("PushNotifyManager on " + GetEntity().Path() + ": no ApiManager on the same object");
    // This wait makes the function a coroutine, as its return type requires; the upload itself
    // isn't awaited.
    co_await engine::NextFrame{};
}

}  // namespace game
