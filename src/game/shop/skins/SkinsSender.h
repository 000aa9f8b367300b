#pragma once
// The skin shop's bootstrap: on its first start in a run it registers the skins of its grid
// (every child's entry, hidden ones too) and loads "MainMenu"; later starts do nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SkinsSender : public engine::Component {
  public:
    static constexpr const char* kMenuScene = "MainMenu";
    engine::Ref<engine::Entity> grid;

    void Start() override;
};

}  // namespace game
