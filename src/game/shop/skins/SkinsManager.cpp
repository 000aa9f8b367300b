/*
 * Keeps skins, ownership and choices in static members, so they survive a change of scene.
 * FillSkins sorts the records, builds the owned set from free, logo and stored skins, and picks a
 * starting line and bomb; AddBoughtItem extends the set and stores it. Stored numbers are resolved
 * through slots, so slots must be filled before they are read.
 */
#include "game/shop/skins/SkinsManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace game {

engine::Ref<SkinsManager> SkinsManager::instance;
// SkinsSender sets this before it fills the registry, so the grid is registered once per run.
// Entries created on later visits have new records, which is why ownership is compared by Id.
bool SkinsManager::isShopLoaded = false;
std::vector<SlotPtr> SkinsManager::slots;
OrderedSet<SlotPtr> SkinsManager::avaliableSlots;
// Both choices are null until FillSkins has run.
std::shared_ptr<LineSlot> SkinsManager::selectedLine;
std::shared_ptr<BombSlot> SkinsManager::selectedBomb;
// std::less<> lets find take a string view without building a std::string.
std::map<std::string, std::shared_ptr<BackgroundSlot>, std::less<>> SkinsManager::selectedBackgrounds;
std::map<std::string, std::shared_ptr<LogoSlot>, std::less<>> SkinsManager::selectedLogos;

namespace {

// Statics are not cleared by a scene change, so a new run needs this. Were isShopLoaded left true,
// SkinsSender would return early and the emptied registry would stay empty.
[[maybe_unused]] const bool kReset = (engine::RegisterRunReset([] {
                                          SkinsManager::instance.Reset();
                                          SkinsManager::isShopLoaded = false;
                                          SkinsManager::slots.clear();
                                          SkinsManager::avaliableSlots.Clear();
                                          SkinsManager::selectedLine.reset();
                                          SkinsManager::selectedBomb.reset();
                                          SkinsManager::selectedBackgrounds.clear();
                                          SkinsManager::selectedLogos.clear();
                                      }),
                                      true);

template <class Kind>
std::shared_ptr<Kind> FirstOwned() {
    // Walks in the order of ownership, not of Id.
    for (const auto& slot : SkinsManager::avaliableSlots)
        if (auto kind = std::dynamic_pointer_cast<Kind>(slot)) return kind;
    return nullptr;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(SkinsManager) {}

void SkinsManager::Awake() {
    instance = this;
}

void SkinsManager::FillSkins(const std::vector<SlotPtr>& _slots) {
    slots = _slots;
    // Stable, so records with equal Ids keep the order they came in. The comparison reads through
    // both pointers, so no record may be null.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const SlotPtr& a, const SlotPtr& b) { return a->Id < b->Id; });
    for (const auto& slot : slots)
        if (slot->isFree || std::dynamic_pointer_cast<LogoSlot>(slot)) avaliableSlots.Add(slot);
    for (const auto& slot : LoadAvaliables()) avaliableSlots.Add(slot);

    selectedLine = FirstOwned<LineSlot>();
    // By now the owned set is already filled; a throw here leaves the bomb unchosen.
    if (!selectedLine) throw std::runtime_error("no avaliable lines");
    selectedBomb = FirstOwned<BombSlot>();
    if (!selectedBomb) throw std::runtime_error("no avaliable bombs");
}

void SkinsManager::AddBoughtItem(const SlotPtr& slot) {
    // Added before the write, because SetAvaliables stores the set as it stands.
    avaliableSlots.Add(slot);
    SetAvaliables();
}

bool SkinsManager::OwnsId(int32_t id) {
    return std::any_of(avaliableSlots.begin(), avaliableSlots.end(),
                       [id](const SlotPtr& s) { return s->Id == id; });
}

OrderedSet<SlotPtr> SkinsManager::LoadAvaliables() {
    const std::string stored = engine::Store::Instance().GetString(PREFS_AVALIABLE_KEY);
    OrderedSet<SlotPtr> read;
    for (const std::string& piece : engine::text::SplitWhitespace(stored)) {
        int k = 0;
        // A piece that is not a number is dropped and the rest is still read.
        if (!engine::text::TryParseInt(piece, k)) continue;
        // A number of no registered skin comes from a store written with another grid: it names
        // nothing here, so it is left out rather than read past the list.
        if (k < 0 || static_cast<size_t>(k) >= slots.size()) {
            engine::Log::Warning("\"" + std::string(PREFS_AVALIABLE_KEY) + "\" names skin " +
                                 std::to_string(k) + ", which the grid of " + std::to_string(slots.size()) +
                                 " skins does not have: skipped");
            continue;
        }
        // The number serves as a position in slots, which matches the Id while Ids run 0, 1, 2 and
        // so on without gaps. With 5 skins, "0 3 7 " gives skins 0 and 3, and 7 is skipped.
        read.Add(slots[static_cast<size_t>(k)]);
    }
    return read;
}

// Rewrites the whole set, free skins and logos included. Owning 0, 3 and 5 gives "0 3 5 "; on
// reading, the set drops those already added as free.
void SkinsManager::SetAvaliables() {
    std::string text;
    for (const auto& slot : avaliableSlots) text += std::to_string(slot->Id) + " ";
    engine::Store::Instance().SetString(PREFS_AVALIABLE_KEY, text);
}

}  // namespace game
