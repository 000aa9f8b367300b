#pragma once
// Interface test helpers: a canvas scene and a pointer fed as a player would, one frame at a time.
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

namespace ui_test {

// Feeds the pointer at the start of a frame, after the input module and before the interface.
class ScriptedPointer : public engine::Module {
  public:
    std::deque<std::function<void()>> frames;
    void BeginFrame() override {
        if (frames.empty()) return;
        auto f = std::move(frames.front());
        frames.pop_front();
        if (f) f();
    }
    int Order() const override { return 50; }
};

struct UiScene {
    testing_support::TestWorld& tw;
    ScriptedPointer* pointer = nullptr;
    engine::Entity* canvas = nullptr;

    explicit UiScene(testing_support::TestWorld& t) : tw(t) {
        engine::Input::SetScreenSize(1920, 1080);
        auto p = std::make_unique<ScriptedPointer>();
        pointer = p.get();
        tw->AddModule(std::move(p));
    }

    void Load(std::function<void(engine::World&)> build = {}) {
        tw.LoadCodeScene("UiTest", [this, build](engine::World& w) {
            canvas = &w.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>().Relayout();  // placed now, so world positions below hold
            if (build) build(w);
        });
    }

    // A rect centred at `centre` (canvas space, under a full-screen parent) of `size`.
    engine::Entity& Element(const char* name, engine::Vec2 centre, engine::Vec2 size,
                            engine::Entity* parent = nullptr, bool image = true) {
        auto& e = tw->CreateEntity(name, parent ? parent : canvas);
        auto& r = e.AddComponent<engine::UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = size;
        if (image) e.AddComponent<engine::Image>();
        e.GetTransform().SetPosition({centre.x, centre.y, 0});
        return e;
    }

    // Press, hold and release over frames (screen = canvas pixels at 1920x1080).
    void Down(engine::Vec2 p) {
        pointer->frames.push_back([p] { engine::Input::PointerDown(p); });
    }
    void Move(engine::Vec2 p) {
        pointer->frames.push_back([p] { engine::Input::PointerMove(p); });
    }
    void Up() {
        pointer->frames.push_back([] { engine::Input::PointerUp(); });
    }
    void Click(engine::Vec2 p) {
        Down(p);
        Up();
        Run();
    }
    void Run() { tw.Step(static_cast<int>(pointer->frames.size()) + 1); }
};

}  // namespace ui_test
