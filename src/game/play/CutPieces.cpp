/*
 * Carries out the shared steps of a cut for the fruit classes and places floating texts.
 * SplitFruit builds the halves and splash through templates, throws the halves and hands back
 * pointers, which RemoveAfterCut takes to schedule the clean-up. Any of those pointers may be
 * null, so each later step tests them. ShowFloatingText works separately: it fills in a text copy,
 * measures it against the texts on screen and lifts it clear of them.
 */
#include "game/play/CutPieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "game/play/FloatingTextHandler.h"

namespace game::cut {

namespace {

// The world rectangle a floating text covers once it has lifted itself (centre, half size).
struct TextBox {
    engine::Vec2 centre, half;
    bool Overlaps(const TextBox& o) const {
        // The comparison is strict, so boxes that merely touch do not count as overlapping.
        return std::fabs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::fabs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

// Measures the laid-out text in world units: widest line times character size times scale, so 100
// layout units at character size 0.1 and scale 1 give a width of 10. The absolute scale keeps a
// mirrored text from getting a negative size.
TextBox BoxOf(const engine::TextMesh& text, bool risen) {
    const engine::Font& font = text.font ? *text.font : *engine::Font::Default();
    const engine::TextLayout layout = engine::LayOutText(font, text.fontSize, {{text.text, text.color}}, 0);
    int widest = 0;
    for (const auto& line : layout.lines) widest = std::max(widest, line.width);
    const engine::Vec3 scale = text.GetTransform().LossyScale();
    const float unit = text.characterSize;
    const float width = static_cast<float>(widest) * unit * std::fabs(scale.x);
    // Height is at least one font size, even if the layout reports less.
    const float height = static_cast<float>(std::max(layout.Height(), text.fontSize)) * unit * std::fabs(scale.y);
    const engine::Vec3 at = text.GetTransform().Position();
    float cx = at.x;
    if (text.alignment == engine::TextAlignment::Left) cx += width / 2;
    if (text.alignment == engine::TextAlignment::Right) cx -= width / 2;
    // A text that has not lifted itself yet is measured where it will end up: at y 3 it counts as
    // 3.5, which makes it comparable with texts already lifted.
    return {{cx, at.y + (risen ? 0 : FloatingTextHandler::Rise)}, {width / 2, height / 2}};
}

// Two combo texts in a row would cover each other: a new text moves up above every shown text
// it would overlap.
void KeepClearOfShownTexts(engine::World& world, engine::Entity& copy, const engine::TextMesh& text) {
    std::vector<TextBox> shown;
    for (auto* other : world.FindObjectsOfType<FloatingTextHandler>()) {
        // The new copy is itself a FloatingTextHandler in the world, so without this test it could
        // be found to overlap itself.
        if (&other->GetEntity() == &copy || !other->IsActiveAndEnabled()) continue;
        auto* label = other->GetEntity().GetComponentInChildren<engine::TextMesh>();
        if (label && !label->text.empty()) shown.push_back(BoxOf(*label, other->Risen()));
    }
    if (shown.empty()) return;
    const TextBox start = BoxOf(text, false);
    TextBox box = start;
    constexpr float kGap = 0.05f;
    // Passes repeat until none moves the box, because clearing one text can push it into another
    // checked earlier. Each move goes upward past the text it hit, so the loop ends. With all half
    // heights 0.2 and shown texts at 1.0 and 1.45, a box starting at 1.0 goes to 1.45, then to
    // 1.90.
    for (bool moved = true; moved;) {
        moved = false;
        for (const TextBox& s : shown)
            if (box.Overlaps(s)) {
                box.centre.y = s.centre.y + s.half.y + box.half.y + kGap;
                moved = true;
            }
    }
    engine::Transform& t = copy.GetTransform();
    // Just the difference is applied, since both box centres already include the coming rise; the
    // text still adds that itself in Start.
    t.SetPosition(t.Position() + engine::Vec3(0, box.centre.y - start.centre.y, 0));
}

}  // namespace

void ThrowHalf(engine::Entity* half, const engine::Vec2& impulse) {
    if (!half) return;
    // Drawn before the body check, so a half without a body still uses up one random number.
    const float spin = engine::Random::Range(-2.0f, 2.0f);
    auto* body = half->GetComponent<engine::RigidBody>();
    if (!body) {
        engine::Log::Error("fruit half \"" + half->Name() + "\" has no 2D body");
        return;
    }
    body->AddForceImpulse(impulse);
    body->AddTorqueImpulse(spin);
}

engine::Entity* SpawnPiece(const engine::Entity& fruit, const std::shared_ptr<const engine::Template>& tpl,
                           const std::string& kind, const std::string& what) {
    if (!tpl) {
        engine::Log::Error(kind + " \"" + fruit.Name() + "\" has no " + what);
        return nullptr;
    }
    return &fruit.GetWorld().Instantiate(*tpl, fruit.GetTransform().Position());
}

CutPieces SplitFruit(engine::Entity& fruit, const std::shared_ptr<const engine::Template>& cut1,
                     const std::shared_ptr<const engine::Template>& cut2,
                     const std::shared_ptr<const engine::Template>& splash, const std::string& splashField,
                     const std::function<void()>& floatingText, const std::string& kind) {
    engine::World& world = fruit.GetWorld();
    const engine::Vec3 pos = fruit.GetTransform().Position();
    CutPieces pieces;
    pieces.halfA = SpawnPiece(fruit, cut1, kind, "first half (cut1)");
    if (cut2)
        pieces.halfB = &world.InstantiateKeepRotation(*cut2, engine::Vec3(pos.x - 2, pos.y, 0));
    else
        engine::Log::Error(kind + " \"" + fruit.Name() + "\" has no second half (cut2)");
    // Called without a check, so callers must pass a callable; an empty std::function would throw
    // here.
    floatingText();
    pieces.splash = SpawnPiece(fruit, splash, kind, "splash (" + splashField + ")");
    ThrowHalf(pieces.halfA, engine::Vec2(2, 2));
    ThrowHalf(pieces.halfB, engine::Vec2(-2, 2));
    return pieces;
}

void RemoveAfterCut(engine::Entity& fruit, const CutPieces& pieces) {
    engine::World& world = fruit.GetWorld();
    world.Destroy(&fruit);
    if (pieces.halfA) world.Destroy(pieces.halfA, 5.0f);
    if (pieces.halfB) world.Destroy(pieces.halfB, 5.0f);
    if (pieces.splash) world.Destroy(pieces.splash, 0.5f);
}

void ShowFloatingText(engine::World& world, const std::shared_ptr<const engine::Template>& floatingPoints,
                      const engine::Vec3& pos, const std::string& message, const std::string& owner) {
    if (!floatingPoints) {
        engine::Log::Error(owner + " has no floating text template (floatingPoints)");
        return;
    }
    auto& copy = world.Instantiate(*floatingPoints, pos);
    if (auto* text = copy.GetComponentInChildren<engine::TextMesh>(true)) {
        text->text = message;
        // An empty message covers nothing, so its copy stays at the requested position.
        if (!message.empty()) KeepClearOfShownTexts(world, copy, *text);
    } else
        engine::Log::Error("floating text \"" + copy.Name() + "\" has no world text");
}

}  // namespace game::cut
