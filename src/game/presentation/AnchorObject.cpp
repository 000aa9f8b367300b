/*
 * Places an object at a chosen viewport anchor plus an offset. Start hands the work to a routine,
 * since CameraViewportHandler::Instance may not be set yet; once it is, the position is written a
 * single time and later viewport changes are not followed.
 */
#include "game/presentation/AnchorObject.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/presentation/CameraViewportHandler.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AnchorObject) {
    t.Field("anchorType", &AnchorObject::anchorType);
    t.Field("anchorOffset", &AnchorObject::anchorOffset);
}

namespace {

std::optional<engine::Vec3> AnchorPoint(const CameraViewportHandler& h, AnchorObject::AnchorType type) {
    using A = AnchorObject::AnchorType;
    switch (type) {
        case A::BottomLeft: return h.BottomLeft();
        case A::BottomCenter: return h.BottomCenter();
        case A::BottomRight: return h.BottomRight();
        case A::MiddleLeft: return h.MiddleLeft();
        case A::MiddleCenter: return h.MiddleCenter();
        case A::MiddleRight: return h.MiddleRight();
        case A::TopLeft: return h.TopLeft();
        case A::TopCenter: return h.TopCenter();
        case A::TopRight: return h.TopRight();
    }
    // Reached when the stored number is none of the nine enumerators; the caller then leaves the
    // object where it is.
    return std::nullopt;
}

}  // namespace

void AnchorObject::Start() {
    StartRoutine(UpdateAnchorAsync(), "UpdateAnchorAsync");
}

engine::Routine AnchorObject::UpdateAnchorAsync() {
    int waited = 0;
    while (!CameraViewportHandler::Instance) {
        ++waited;
        co_await engine::EndOfFrame{};
    }
    // Stays silent when the handler was there on the first check.
    if (waited > 0)
        engine::Log::Info(fmt::format("CameraAnchor found CameraFit instance after waiting {0} frame(s). You might "
                                      "want to check that CameraFit has an earlie execution order.",
                                      waited));
    std::optional<engine::Vec3> point = AnchorPoint(*CameraViewportHandler::Instance, anchorType);
    if (!point) co_return;
    // A world position: an anchor at (2, 3, 0) with offset (0, -1, 0) gives (2, 2, 0).
    const engine::Vec3 target = *point + anchorOffset;
    if (GetTransform().Position() != target) GetTransform().SetPosition(target);
}

}  // namespace game
