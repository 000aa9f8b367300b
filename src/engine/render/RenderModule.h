#pragma once
// Drawing, once a frame after the tweens and animations:
//   1 the world items of negative sorting layers (backgrounds), through the main camera;
//   2 canvases of negative sort order (screen pictures behind the play world);
//   3 the other world items; 4 the other canvases, by sort order.
// A windowed run opens an SDL window ("Fruit Slice", 1280x720, resizable, vsync, F11 toggles
// fullscreen) whose events feed Input; a headless run draws nothing, except that with
// --screenshot the last frame is drawn offscreen (software) at the headless screen size
// (--size, 1920x1080 by default) and written as a PNG.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/InterfaceDrawer.h"
#include "engine/render/WorldDrawer.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Renderer;

class RenderModule : public Module {
  public:
    static constexpr int WindowWidth = 1280;
    static constexpr int WindowHeight = 720;
    static constexpr int ShotWidth = 1920;
    static constexpr int ShotHeight = 1080;

    explicit RenderModule(World& world);
    ~RenderModule() override;

    void BeginFrame() override;
    void Render() override;
    void AppFinished() override;
    void SceneUnloaded() override { newScene_ = true; }
    // After the input module has cleared last frame's edges.
    int Order() const override { return 100; }

    bool HasWindow() const { return window_ != nullptr; }
    // Draws the world as it is now into an offscreen picture of the current screen size (owned by
    // the module, valid until the next call) and returns it; null when it can't be made.
    SDL_Surface* DrawOffscreen();
    // DrawOffscreen, then writes the picture as a PNG; false (logged) when it can't.
    bool SaveScreenshot(const std::string& path);

    // What the last drawn frame drew (for tests and benchmarks).
    const WorldDrawer& WorldItems() const { return worldDrawer_; }
    const InterfaceDrawer& InterfaceItems() const { return interfaceDrawer_; }

  private:
    void OpenWindow();
    void PumpEvents();
    // The frame drawn in the window and shown; kept out of Render, so that a headless frame runs
    // only its test.
    [[gnu::noinline]] void DrawWindow();
    void DrawFrame(Renderer& renderer);

    World& world_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> windowRenderer_;
    SDL_Surface* offscreenSurface_ = nullptr;
    std::unique_ptr<Renderer> offscreenRenderer_;
    WorldDrawer worldDrawer_;
    InterfaceDrawer interfaceDrawer_;
    bool fullscreen_ = false;
    bool newScene_ = true;  // no frame of the scene drawn yet
};

}  // namespace engine
