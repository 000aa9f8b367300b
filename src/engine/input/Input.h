#pragma once
// Input state of the current frame: fed by SDL events in a window, or by the scripted input
// file (--input) in headless runs, with the same state either way.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Entity;

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2 };

class Input {
public:
    // Left pointer button (0): went down this frame, is held, went up this frame.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    // Pointer position in pixels, origin bottom-left.
    static Vec2 MousePosition();
    static int TouchCount();
    static Vec2 TouchPosition(int index);
    // Key went down this frame, by name ("c", "p", "o", "escape", "f11"...; lower case).
    static bool GetKeyDown(std::string_view key);
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);
    // Screen size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();

    // --- Feeding (window events, scripted input, tests). Edges last one frame.
    // The input module clears the edges first thing in a frame (its Order is InputModuleOrder);
    // a module feeding window events must run after it in BeginFrame (a higher Order).
    static constexpr int InputModuleOrder = -100;
    static void BeginFrame();  // clears the edges of the previous frame
    static void PointerDown(const Vec2& pixels);
    static void PointerMove(const Vec2& pixels);
    static void PointerUp();
    static void KeyDown(std::string_view key);
    static void SetTouches(std::vector<Vec2> touches);
    static void SetScreenSize(int width, int height);
    // Back to a fresh run: nothing pressed, Desktop, 1920 x 1080 (the hook below is kept).
    static void Reset();

    // Where an entity is on the screen, in pixels (the interface sets this; used by the
    // scripted "click PATH"). Unset or empty: a world entity is projected by the main camera.
    static inline std::function<std::optional<Vec2>(Entity&)> ScreenPositionOf;
};

}  // namespace engine
