#pragma once
// A picture asset: a PNG with its pixel size and pixels per world unit (100 unless the asset
// says otherwise). The renderer creates its texture on first draw.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Sprite {
public:
    static constexpr const char* AssetKind = "picture";
    std::string path;
    int width = 0;   // pixels
    int height = 0;  // pixels
    float pixelsPerUnit = 100.0f;
    // Decoded RGBA pixels (kept for the software renderer and for tests).
    std::shared_ptr<void> surface;
    // The renderer's texture, created lazily.
    mutable void* texture = nullptr;
    mutable void* textureOwner = nullptr;

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class Font {
public:
    static constexpr const char* AssetKind = "font";
    std::string path;
};

}  // namespace engine
