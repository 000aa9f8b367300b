/*
 * Builds one error line from type, entity path and message; reported_ is set on the first call and
 * never cleared.
 */
#include "game/presentation/DesignerError.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

bool DesignerError::Report(const engine::Component& c, std::string_view type, std::string_view what) {
    if (reported_) return false;
    reported_ = true;
    engine::Log::Error(std::string(type) + " on \"" + c.GetEntity().Path() + "\": " + std::string(what));
    return false;
}

}  // namespace game
