#pragma once
// A picture asset: a PNG with its pixel size (as the content's assets.json lists it while the
// file is still the one listed, else from the file's header: the pixels are decoded when first
// drawn, or in a window from the moment the picture is loaded), pixels per world unit (100 unless
// a sidecar "<file>.json" says {"pixelsPerUnit": N}) and the border an interface picture keeps
// unstretched (none unless the sidecar says {"border": [left, bottom, right, top]} in pixels). The
// renderer makes its texture on first draw and keeps it itself, so a picture never holds a texture
// of a renderer that is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite {
  public:
    static constexpr const char* AssetKind = "picture";
    std::string path;
    int width = 0;   // pixels
    int height = 0;  // pixels
    float pixelsPerUnit = 100.0f;
    // Pixels from each edge (x left, y bottom, z right, w top) that an interface picture draws
    // at their own size while the rest stretches (nine-slicing); all zero for a plain picture.
    glm::vec4 border{0, 0, 0, 0};
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Decoded pixels: an SDL_Surface in RGBA32, decoded from the file the first time they are
    // asked for (headless, a picture nothing draws is never decoded) or taken from the decode
    // started at load, and kept; null, logged once, when the file can't be decoded.
    const std::shared_ptr<void>& Surface() const;
    // Decodes those of `pictures` not decoded yet side by side on several threads (the new
    // pictures of a frame); one that fails is left for Surface() to try again and log.
    static void DecodeAll(const std::vector<const Sprite*>& pictures);

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }

    // Reads a PNG (and its sidecar); null with `error` set when it cannot.
    static std::shared_ptr<Sprite> LoadFile(const std::string& fullPath, std::string& error);
    // A picture made in code from RGBA pixels (0xRRGGBBAA per pixel, row-major, top row first).
    static std::shared_ptr<Sprite> FromPixels(int width, int height, const std::vector<uint32_t>& rgba,
                                              float pixelsPerUnit = 100.0f);

    // In a window, pictures start decoding on helper threads as soon as they are loaded, while the
    // rest of their scene loads, and the first draw takes the pixels (a hidden picture is decoded
    // too). Headless runs decode on first draw only.
    static void DecodeWhenLoaded(bool on);

  private:
    struct Ahead;
    // Takes the pixels of a decode started at load, waiting for it; false when there was none.
    bool TakeAhead() const;

    mutable std::shared_ptr<void> surface_;
    mutable bool decodeTried_ = false;
    mutable std::shared_ptr<Ahead> ahead_;
};

class Font {
  public:
    static constexpr const char* AssetKind = "font";
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string path;

    // The TTF_Font of this font at a pixel size, opened on first use (null when the file can't
    // be opened; that is logged once).
    void* Handle(int pixelSize) const;
    // DejaVu Sans, shared by every text without a font.
    static const std::shared_ptr<Font>& Default();

    // Checks the file opens as a font; null with `error` set when it does not.
    static std::shared_ptr<Font> LoadFile(const std::string& fullPath, std::string& error);

  private:
    mutable std::map<int, std::shared_ptr<void>> sizes_;
    mutable bool failed_ = false;
};

}  // namespace engine
