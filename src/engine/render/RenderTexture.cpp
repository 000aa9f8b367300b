// Render textures are plain pixel buffers here; the renderer uploads them to its own texture
// whenever their version changes. The counts let tests see what was made and released.
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {
int g_created = 0;
int g_released = 0;
const bool reset = (RegisterRunReset([] { g_created = g_released = 0; }), true);
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
    pixels.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xFF000000u);
    ++g_created;
}

RenderTexture::~RenderTexture() {
    Release();
}

// Releasing twice is harmless and counts once.
void RenderTexture::Release() {
    if (!created_) return;
    created_ = false;
    pixels.clear();
    pixels.shrink_to_fit();
    ++version;
    ++g_released;
}

void RenderTexture::Create() {
    if (created_) return;
    created_ = true;
    pixels.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xFF000000u);
    ++version;
    ++g_created;
}

int RenderTexture::LiveCount() {
    return g_created - g_released;
}
int RenderTexture::CreatedCount() {
    return g_created;
}
int RenderTexture::ReleasedCount() {
    return g_released;
}

}  // namespace engine
