#pragma once
// What the interface shows, for tools and tests (--ui-dump FILE): the active scene and every
// interface element drawn in the frame, in drawing order (first drawn first), as JSON:
//   {"scene": "MainMenu", "screen": [1920, 1080],
//    "elements": [{"path": "Canvas/Modes/Jouer", "rect": [x, y, w, h], "visible": [x, y, w, h],
//                  "clickable": true, "blocksPointer": true, "text": null, "textFits": true}, ...]}
// Rectangles are in screen pixels, origin top-left, y down, after every parent's scale (the
// bounding box when turned); `visible` is what the viewports of the scroll views above leave of
// it. Listed are the elements that are active and draw something: an enabled picture or label
// that is not fully transparent, not scaled to zero and not wholly hidden by a viewport.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Entity;
class World;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, screen pixels
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Centre() const { return {x + w / 2, y + h / 2}; }
};

struct UiDumpElement {
    std::string path;            // from the root entity, as "click PATH" takes it
    ScreenRect rect;
    ScreenRect visible;
    bool clickable = false;      // reacts to a press: a button, toggle, slider or scroll view
    bool blocksPointer = false;  // a press on it stops there (BlocksPointer in UiRaycast.h)
    std::optional<std::string> text;  // the shown text of a label
    bool textFits = true;        // every line of the label lies inside its rectangle
    const Entity* entity = nullptr;   // valid only within the frame of the dump
};

struct UiDump {
    std::string scene;
    int screenWidth = 0, screenHeight = 0;
    std::vector<UiDumpElement> elements;
    std::string ToJson() const;
};

// The interface as laid out and drawn now.
UiDump DumpUi(const World& world);
// DumpUi written to `path`; false with `error` saying why when the file can't be written.
bool WriteUiDump(const World& world, const std::string& path, std::string& error);

}  // namespace engine
