#include "engine/render/RenderModule.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlImage.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

bool g_vsync = false;  // whether the window's presents wait for the display

// The software GL driver's set-up, on the main thread, allocates some 23 MB in small blocks and
// faults each of their pages in one by one (about half a millisecond a megabyte here), and the
// first scenes' small textures and texts some more. While SDL's video starts, a helper thread
// touches that much of the heap in their place: 24 MB are given back just before the renderer is
// made, for the driver's allocations to reuse, and the rest once it is made. A driver that needs
// less leaves the rest to the game's own allocations.
class WarmHeap {
  public:
    WarmHeap() {
        if (std::thread::hardware_concurrency() < 4) return;  // the helper would slow this thread down
        // Blocks under the allocator's 128 KB threshold come from the heap, not from mappings of
        // their own that would go back to the system when freed.
        for (size_t i = 0; i < kBytes / kBlock; ++i)
            if (void* block = std::malloc(kBlock)) blocks_.push_back(static_cast<char*>(block));
        // Kept for the run, above the blocks: once they are freed they stay in the heap instead of
        // being handed back to the system as its free top.
        static void* const above = std::malloc(1);
        (void)above;
        try {
            toucher_ = std::thread([this] {
                for (char* block : blocks_)
                    for (size_t at = 0; at < kBlock; at += 4096) block[at] = 0;
            });
        } catch (const std::system_error&) {
            // Not touched ahead: the driver faults its pages in as before.
        }
    }
    ~WarmHeap() { Release(); }
    WarmHeap(const WarmHeap&) = delete;
    WarmHeap& operator=(const WarmHeap&) = delete;

    // Gives `bytes` of the touched memory (all of it by default) back to the allocator.
    void Release(size_t bytes = kBytes) {
        if (toucher_.joinable()) toucher_.join();
        const size_t n = std::min(blocks_.size(), bytes / kBlock);
        for (size_t i = 0; i < n; ++i) std::free(blocks_[i]);
        blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    static constexpr size_t kForDriver = 24u << 20;

  private:
    static constexpr size_t kBytes = 36u << 20;
    static constexpr size_t kBlock = 120u << 10;
    std::vector<char*> blocks_;
    std::thread toucher_;
};

// Real time between frames; without vsync it also keeps the loop from spinning.
const bool registered = [] {
    RegisterModule([](World& w) { return std::make_unique<RenderModule>(w); });
    // g_vsync is read when the factory is called, not here, so the clock has to be made after
    // OpenWindow has set it.
    SetFrameClockFactory(
        [](const Options& o) -> std::unique_ptr<FrameClock> { return std::make_unique<RealTimeClock>(o.fps, !g_vsync); });
    return true;
}();

}  // namespace

RenderModule::RenderModule(World& world) : world_(world) {
    const Options& o = world.GetOptions();
    if (!o.headless) {
        Sprite::DecodeWhenLoaded(true);
        OpenWindow();
    } else {
        Input::SetScreenSize(o.screenWidth, o.screenHeight);
    }
}

RenderModule::~RenderModule() {
    // Textures go with their renderer, before the surface or window it draws on.
    offscreenRenderer_.reset();
    if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
    windowRenderer_.reset();
    // OpenWindow is what starts the subsystems and it never returns without a window, so window_
    // also tells whether there is anything to shut down.
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void RenderModule::OpenWindow() {
    auto noDisplay = [] {
        std::fprintf(stderr, "No display available: run with --headless\n");
        std::exit(1);
    };
    WarmHeap warmHeap;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) noDisplay();
    // SDL falls back to its display-less drivers on its own; only a driver asked for by name counts.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) noDisplay();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow("Fruit Slice", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WindowWidth,
                               WindowHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) noDisplay();
    warmHeap.Release(WarmHeap::kForDriver);
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!r) {
        std::fprintf(stderr, "The window can't be drawn into: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_RendererInfo info;
    g_vsync = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    windowRenderer_ = std::make_unique<Renderer>(r);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Input::SetScreenSize(w, h);
}

void RenderModule::BeginFrame() {
    if (window_) [[unlikely]] PumpEvents();  // headless frames (tests, benchmarks) take the short way
}

void RenderModule::PumpEvents() {
    int w = 0, h = 0;
    // h turns SDL's y, counted down from the top, into Input's, counted up from the bottom: in a
    // window 720 high, y 20 becomes 700. A size change met in the queue updates h for the pointer
    // events after it.
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                world_.Quit();
                break;
            case SDL_WINDOWEVENT:
                // Sent for changes made by the program too, so the F11 switch also reaches Input
                // through here.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    w = ev.window.data1, h = ev.window.data2;
                    Input::SetScreenSize(w, h);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    Input::PointerDown(
                        {static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                Input::PointerMove({static_cast<float>(ev.motion.x), static_cast<float>(h - ev.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT) Input::PointerUp();
                break;
            case SDL_KEYDOWN: {
                // A held key counts as one press; without this, holding F11 would keep toggling
                // fullscreen.
                if (ev.key.repeat) break;
                std::string name = text::ToLower(SDL_GetKeyName(ev.key.keysym.sym));
                if (name.empty()) break;
                if (name == "f11") {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                Input::KeyDown(name);
                break;
            }
            default:
                break;
        }
    }
}

void RenderModule::DrawFrame(Renderer& renderer) {
    worldDrawer_.Collect(world_);
    interfaceDrawer_.Collect(world_);
    Camera* camera = Camera::Main();
    if (newScene_) {
        // A scene's first frame shows most of its pictures for the first time: they are decoded
        // side by side, not one after another as the drawing reaches them.
        newScene_ = false;
        std::vector<const Sprite*> pictures;
        if (camera) worldDrawer_.AddPictures(pictures);
        interfaceDrawer_.AddPictures(pictures);
        Sprite::DecodeAll(pictures);
    }
    renderer.BeginFrame(camera ? camera->backgroundColor : Color::Black());
    WorldView view;
    if (camera) view = WorldView::Of(*camera, renderer.Width(), renderer.Height());
    auto behind = [](int v) { return v < 0; };
    auto front = [](int v) { return v >= 0; };
    if (camera) worldDrawer_.Draw(renderer, view, behind);
    interfaceDrawer_.Draw(renderer, behind);
    if (camera) worldDrawer_.Draw(renderer, view, front);
    interfaceDrawer_.Draw(renderer, front);
    renderer.EndFrame();
}

void RenderModule::Render() {
    if (windowRenderer_) [[unlikely]] DrawWindow();  // as in BeginFrame
}

void RenderModule::DrawWindow() {
    DrawFrame(*windowRenderer_);
    SDL_RenderPresent(windowRenderer_->Sdl());
}

SDL_Surface* RenderModule::DrawOffscreen() {
    int w = Input::ScreenWidth(), h = Input::ScreenHeight();
    // One bad dimension replaces both, so 0x720 becomes 1920x1080 rather than a mix.
    if (w <= 0 || h <= 0) w = ShotWidth, h = ShotHeight;
    // While the size stays the same, the surface and the renderer's cached textures are reused.
    if (!offscreenSurface_ || offscreenSurface_->w != w || offscreenSurface_->h != h) {
        // The software renderer draws into this surface, so it has to go first.
        offscreenRenderer_.reset();
        if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
        offscreenSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!offscreenSurface_) {
            Log::Error(std::string("The offscreen picture couldn't be made: ") + SDL_GetError());
            return nullptr;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(offscreenSurface_);
        if (!r) {
            Log::Error(std::string("The offscreen renderer couldn't be made: ") + SDL_GetError());
            SDL_FreeSurface(offscreenSurface_);
            // Surface and renderer exist together or not at all. A surface left here would match
            // the size on the next call, skip this block and leave a null renderer to draw with.
            offscreenSurface_ = nullptr;
            return nullptr;
        }
        offscreenRenderer_ = std::make_unique<Renderer>(r);
    }
    DrawFrame(*offscreenRenderer_);
    // SDL may hold draw calls back in a queue; presenting runs them, so the surface is complete
    // when returned.
    SDL_RenderPresent(offscreenRenderer_->Sdl());
    return offscreenSurface_;
}

namespace {
// An SDL stream that appends what is written to a string: the picture is encoded in memory, then
// written with every write checked (the picture library doesn't report a failed write).
size_t AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 NoSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int CloseStringStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool RenderModule::SaveScreenshot(const std::string& path) {
    SDL_Surface* s = DrawOffscreen();
    if (!s) return false;
    std::string error;
    const SdlImage* image = LoadSdlImage(error);
    if (!image) {
        Log::Error("The screenshot couldn't be encoded: " + error);
        return false;
    }
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        Log::Error("The screenshot couldn't be encoded: " + std::string(SDL_GetError()));
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = NoSize;
    rw->seek = NoSeek;
    rw->read = NoRead;
    rw->write = AppendToString;
    rw->close = CloseStringStream;
    rw->hidden.unknown.data1 = &png;
    if (image->SavePNG_RW(s, rw, 1) != 0) {
        Log::Error("The screenshot couldn't be encoded: " + std::string(IMG_GetError()));
        return false;
    }
    if (!WriteWholeFile(path, png, error)) {
        Log::Error("The screenshot couldn't be written to '" + path + "': " + error);
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

void RenderModule::AppFinished() {
    const std::string& path = world_.GetOptions().screenshot;
    if (!path.empty() && !SaveScreenshot(path)) world_.FailRun();
}

}  // namespace engine
