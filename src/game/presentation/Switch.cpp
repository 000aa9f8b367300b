/*
 * Keeps a position in a list of backgrounds that Next and Previous move and Update pulls back into
 * range each frame. A step may leave the position one outside the list until then, and
 * ShowOnlyCurrent refuses such a position.
 */
#include "game/presentation/Switch.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Switch) {
    t.Field("background", &Switch::background);
    t.Action("Next", &Switch::Next);
    t.Action("Previous", &Switch::Previous);
}

bool Switch::Usable() {
    // The position can rest at 2, so a shorter list would have no entry for it.
    if (background.size() < 3) return error_.Report(*this, "Switch", "needs at least three backgrounds");
    for (const auto& b : background)
        if (!b) return error_.Report(*this, "Switch", "a background is missing");
    return true;
}

void Switch::Start() {
    if (!Usable()) return;
    index = 0;
}

void Switch::Update() {
    if (!Usable()) return;
    if (index >= 2)
        index = 2;
    else if (index < 0)
        index = 0;
    else if (index == 0)
        background[0]->SetActive(true);
}

bool Switch::ShowOnlyCurrent() {
    // Tested before anything is hidden, so a refused call leaves the picture as it was.
    if (index < 0 || index >= static_cast<int>(background.size())) return false;
    for (const auto& b : background) b->SetActive(false);
    background[static_cast<size_t>(index)]->SetActive(true);
    return true;
}

void Switch::Next() {
    if (!Usable()) return;
    // With three backgrounds, Next at 2 shows the third and steps to 3; the next Update brings
    // that back to 2.
    if (index >= 0 && ShowOnlyCurrent()) ++index;
    engine::Log::Info(std::to_string(index));
}

void Switch::Previous() {
    if (!Usable()) return;
    // Two steps back within one frame would reach past the first background: nothing is shown
    // or stepped then, as for Next.
    if (ShowOnlyCurrent()) --index;
    engine::Log::Info(std::to_string(index));
}

}  // namespace game
