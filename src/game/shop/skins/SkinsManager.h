#pragma once
// The skin registry of the run: every skin of the shop's grid, the owned skins and the current
// choices. It is static and outlives the component, which only gives the scenes something to
// hold. Only the owned set is stored, under "Accessibles": each owned Id in decimal followed by
// one blank, in the order the skins were first owned.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/save/OrderedSet.h"
#include "game/shop/skins/Slot.h"

namespace game {

class SkinsManager : public engine::Component {
  public:
    static constexpr std::string_view PREFS_AVALIABLE_KEY = "Accessibles";

    static engine::Ref<SkinsManager> instance;
    static bool isShopLoaded;
    static std::vector<SlotPtr> slots;  // ordered by Id
    static OrderedSet<SlotPtr> avaliableSlots;
    static std::shared_ptr<LineSlot> selectedLine;
    static std::shared_ptr<BombSlot> selectedBomb;
    static std::map<std::string, std::shared_ptr<BackgroundSlot>, std::less<>> selectedBackgrounds;
    static std::map<std::string, std::shared_ptr<LogoSlot>, std::less<>> selectedLogos;

    void Awake() override;

    // Registers the grid's skins, owns the free ones, the logos and the stored ones, and chooses
    // the first owned line and bomb. Throws "no avaliable lines" / "no avaliable bombs".
    void FillSkins(const std::vector<SlotPtr>& _slots);
    // Owns the skin (once) and rewrites "Accessibles".
    void AddBoughtItem(const SlotPtr& slot);

    // Whether a skin of this number is owned (whichever record stands for it).
    static bool OwnsId(int32_t id);

  private:
    OrderedSet<SlotPtr> LoadAvaliables();
    void SetAvaliables();
};

}  // namespace game
