#pragma once
// A missing or wrong designer link on a decorative component: logged once per component, with
// the component's type and the entity's path, so that a scene keeps running without a log flood.
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class DesignerError {
  public:
    // Logs "<type> on "<path>": <what>" the first time; later calls do nothing. Returns false so
    // that callers can write `return error.Report(...)`.
    bool Report(const engine::Component& c, std::string_view type, std::string_view what);
    bool Reported() const { return reported_; }

  private:
    bool reported_ = false;
};

}  // namespace game
