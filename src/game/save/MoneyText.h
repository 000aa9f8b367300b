#pragma once
// Shows the saved coins and experience, refreshed whenever the second coin balance is written.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class MoneyText : public engine::Component {
  public:
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> xpText;

    void Start() override;
    void OnDestroy() override;
    void UpdateText();

  private:
    int subscription_ = 0;  // 0: not subscribed
};

}  // namespace game
