#pragma once
// What every kind of fruit and play controller shares when a fruit is cut: the push and spin
// given to each fresh half, and the floating text.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game::cut {

// Pushes `half` by `impulse` and spins it by an angular impulse drawn in [-2, 2]. A half without
// a 2D body stays where it was made (logged).
void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse);

// Makes a floating text from `floatingPoints` at `pos` showing `message` on its first world text
// (the copy's own text stays when it has none). `owner` names the play controller in the log
// when the template is missing.
// A copy of `tpl` at the fruit with no rotation; a missing template is logged as
// `kind` "name" has no `what`.
engine::Entity* SpawnPiece(const engine::Entity& fruit, const std::shared_ptr<const engine::Template>& tpl,
                           const std::string& kind, const std::string& what);

struct CutPieces {
    engine::Entity* halfA = nullptr;
    engine::Entity* halfB = nullptr;
    engine::Entity* splash = nullptr;
};

// Splits a fruit being cut, in this order: half A at the fruit with no rotation, half B two units
// to its left at depth 0 with its template's own rotation, then `floatingText()`, then the splash
// at the fruit, then the push and spin of A and of B. A missing template is logged with `kind`
// ("fruit", "timer fruit"...) and skipped.
CutPieces SplitFruit(engine::Entity& fruit, const std::shared_ptr<const engine::Template>& cut1,
                     const std::shared_ptr<const engine::Template>& cut2,
                     const std::shared_ptr<const engine::Template>& splash, const std::string& splashField,
                     const std::function<void()>& floatingText, const std::string& kind);

// The cut fruit goes at the end of the frame, its halves after 5 s and its splash after 0.5 s.
void RemoveAfterCut(engine::Entity& fruit, const CutPieces& pieces);

void ShowFloatingText(engine::World& world, const std::shared_ptr<const engine::Template>& floatingPoints,
                      const engine::Vec3& pos, const std::string& message, const std::string& owner);

}  // namespace game::cut
