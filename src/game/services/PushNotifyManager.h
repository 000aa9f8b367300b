#pragma once
// Registers for push messages: kept across scene loads and published in Instance, it checks
// the push service's dependencies once, listens to its token and message events while enabled,
// and starts one device-token upload (ApiManager, on the same entity) for every token.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/Registry.h"
#include "engine/services/Push.h"

namespace game {

class ApiManager;

class PushNotifyManager : public engine::Component {
  public:
    static inline engine::Ref<PushNotifyManager> Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnTokenReceived(const engine::PushModule& sender, const engine::TokenReceivedEventArgs& token);
    void OnMessageReceived(const engine::PushModule& sender, const engine::MessageReceivedEventArgs& e);

  private:
    engine::Routine PostDeviceToken(std::string token);

    engine::Ref<ApiManager> _apiManager;
    int tokenHandler_ = 0;
    int messageHandler_ = 0;
};

}  // namespace game
