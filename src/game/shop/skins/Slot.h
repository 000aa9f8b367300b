#pragma once
// The skin records of the skin shop. A record is shared (the registry keeps them for the whole
// run while the shop entries that built them come and go with their scene), and two records are
// the same skin only when they are the same object.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game {

using Picture = std::shared_ptr<engine::Sprite>;

class Slot {
  public:
    Slot(int32_t id, std::string title, Picture itemLogo, int32_t price, bool isFree)
        : Id(id), Title(std::move(title)), ItemLogo(std::move(itemLogo)), Price(price), isFree(isFree) {}
    // Kinds are told apart by their class, so the record needs a vtable.
    virtual ~Slot() = default;

    int32_t Id = -1;
    std::string Title;
    Picture ItemLogo;
    int32_t Price = 0;
    bool isFree = false;
};

// A blade-trail colour.
class LineSlot : public Slot {
  public:
    LineSlot(int32_t id, std::string title, Picture itemLogo, int32_t price, engine::Gradient value,
             bool isFree)
        : Slot(id, std::move(title), std::move(itemLogo), price, isFree), Value(std::move(value)) {}
    engine::Gradient Value;
};

// A bomb picture.
class BombSlot : public Slot {
  public:
    BombSlot(int32_t id, std::string title, Picture itemLogo, int32_t price, Picture value, bool isFree)
        : Slot(id, std::move(title), std::move(itemLogo), price, isFree), Value(std::move(value)) {}
    Picture Value;
};

// A world background picture; it is also the record's own picture.
class BackgroundSlot : public Slot {
  public:
    BackgroundSlot(int32_t id, std::string title, int32_t price, Picture value, bool isFree)
        : Slot(id, std::move(title), value, price, isFree), Value(std::move(value)) {}
    Picture Value;
};

// A logo picture; it is also the record's own picture.
class LogoSlot : public Slot {
  public:
    LogoSlot(int32_t id, std::string title, int32_t price, Picture value, bool isFree)
        : Slot(id, std::move(title), value, price, isFree), Value(std::move(value)) {}
    Picture Value;
};

using SlotPtr = std::shared_ptr<Slot>;

}  // namespace game
