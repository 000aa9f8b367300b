/*
 * Keeps one shared copy of the pointer, touch, key and screen state, which feeding calls write and
 * queries read. BeginFrame has to run before a frame's events are fed, since it drops the down, up
 * and key edges. The held flag, pointer position and touches carry over until a later call changes
 * them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    bool down = false;
    bool held = false;
    bool up = false;
    Vec2 pointer{0, 0};
    std::vector<Vec2> touches;
    std::set<std::string, std::less<>> keys;  // went down this frame
    RuntimePlatform platform = RuntimePlatform::Desktop;
    int width = 1920;
    int height = 1080;
};
State g;

[[maybe_unused]] const bool registered = [] {
    RegisterRunReset(&Input::Reset);
    return true;
}();

// Runs on keys both when stored and when queried, so "F11" matches "f11". The lambda takes
// unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g.down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g.up;
}
Vec2 Input::MousePosition() {
    return g.pointer;
}
int Input::TouchCount() {
    return static_cast<int>(g.touches.size());
}
Vec2 Input::TouchPosition(int index) {
    // A bad index gives the same value as a touch in the corner, so callers should check
    // TouchCount first.
    if (index < 0 || index >= TouchCount()) return {0, 0};
    return g.touches[static_cast<size_t>(index)];
}
bool Input::GetKeyDown(std::string_view key) {
    if (g.keys.empty()) return false;
    return g.keys.count(Lower(key)) > 0;
}
RuntimePlatform Input::Platform() {
    return g.platform;
}
void Input::SetPlatform(RuntimePlatform p) {
    g.platform = p;
}
int Input::ScreenWidth() {
    return g.width;
}
int Input::ScreenHeight() {
    return g.height;
}

void Input::BeginFrame() {
    g.down = g.up = false;
    if (!g.keys.empty()) [[unlikely]] g.keys.clear();
}

void Input::PointerDown(const Vec2& pixels) {
    g.pointer = pixels;
    // A repeated press still moves the pointer but raises no second down edge.
    if (g.held) return;
    g.held = true;
    g.down = true;
}

void Input::PointerMove(const Vec2& pixels) {
    g.pointer = pixels;
}

void Input::PointerUp() {
    // A press and release fed within one frame leave both edges set and held false.
    if (!g.held) return;
    g.held = false;
    g.up = true;
}

void Input::KeyDown(std::string_view key) {
    g.keys.insert(Lower(key));
}
void Input::SetTouches(std::vector<Vec2> touches) {
    g.touches = std::move(touches);
}

void Input::SetScreenSize(int width, int height) {
    // A minimised window can report 0; keep the aspect and conversions finite.
    g.width = std::max(width, 1);
    g.height = std::max(height, 1);
}

void Input::Reset() {
    g = State{};
}

}  // namespace engine
