#pragma once
// The input module: clears the edges of the last frame first thing in every frame, and feeds
// the scripted input of --input when its time has come (real seconds since start).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptedInput {
    enum class Kind { Down, Move, Up, Key, Click };
    double time = 0;
    Kind kind = Kind::Up;
    Vec2 at{0, 0};     // down and move: 0..1 of the screen, y up
    std::string text;  // key name or entity path
    int line = 0;
};

// Reads a script ("TIME down X Y", "TIME move X Y", "TIME up", "TIME key NAME",
// "TIME click PATH", "#" comments). On a bad line returns nothing and says which in `error`.
std::optional<std::vector<ScriptedInput>> ParseInputScript(const std::string& text,
                                                           const std::string& fileName, std::string& error);

class InputModule : public Module {
public:
    explicit InputModule(World& world);
    void BeginFrame() override;
    int Order() const override { return Input::InputModuleOrder; }

private:
    // The edges cleared, then a click's release and the script's due lines; kept out of
    // BeginFrame, so that a frame with neither only clears the edges.
    [[gnu::noinline]] void PlayScript();
    void Apply(const ScriptedInput& e);

    World& world_;
    std::vector<ScriptedInput> script_;
    size_t next_ = 0;
    bool releaseClick_ = false;
};

}  // namespace engine
