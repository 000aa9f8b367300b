/*
 * Turns a text script into timed pointer and key events and plays them into Input as real time
 * passes. The constructor reads and parses the whole script up front, so a bad line ends the run
 * before any event plays. After that, each BeginFrame clears the old edges, releases a click made
 * in the frame before, and applies the lines that are due. The script is sorted by time, so a
 * single index, next_, marks how far it has played.
 */
#include "engine/input/InputModule.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = [] {
    RegisterModule([](World& w) { return std::make_unique<InputModule>(w); });
    return true;
}();

// The whole string must be consumed, so "0.5x" fails, and the finite check turns away "inf" and
// "nan", which strtod accepts. `out` may be overwritten even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    // The carriage return is stripped too, because getline splits only at the newline and leaves
    // it on lines from files with CRLF endings.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A line quoted in an error, cut short when it is long.
std::string Shortened(const std::string& line) {
    constexpr size_t Shown = 80;
    return line.size() <= Shown ? line : line.substr(0, Shown) + "...";
}

// Real time comes from summed float frame times; a little slack keeps "at 1.0" from
// slipping a frame.
constexpr double TimeSlack = 1e-6;
}  // namespace

std::optional<std::vector<ScriptedInput>> ParseInputScript(const std::string& text,
                                                           const std::string& fileName, std::string& error) {
    std::vector<ScriptedInput> out;
    // Editors may start a UTF-8 file with a byte-order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(ByteOrderMark) ? text.substr(ByteOrderMark.size()) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + why + ": '" + Shortened(line) + "'";
            return std::nullopt;
        };
        std::istringstream words(line);
        std::string timeText, verb;
        // A line holding only a time leaves `verb` empty, which the last branch reports as a
        // missing event.
        words >> timeText >> verb;
        ScriptedInput e;
        e.line = lineNo;
        if (!ParseNumber(timeText, e.time) || e.time < 0) return fail("the time must be seconds from 0 on");
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        if (verb == "down" || verb == "move") {
            e.kind = verb == "down" ? ScriptedInput::Kind::Down : ScriptedInput::Kind::Move;
            double x = 0, y = 0;
            if (args.size() != 2 || !ParseNumber(args[0], x) || !ParseNumber(args[1], y))
                return fail("'" + verb + "' needs X and Y");
            if (x < 0 || x > 1 || y < 0 || y > 1) return fail("X and Y must be from 0 to 1");
            e.at = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "up") {
            e.kind = ScriptedInput::Kind::Up;
            if (!args.empty()) return fail("'up' takes nothing more");
        } else if (verb == "key") {
            e.kind = ScriptedInput::Kind::Key;
            if (args.size() != 1) return fail("'key' needs one key name");
            // The names the window gives its keys ("c", "escape", "f11"), in any case.
            if (SDL_GetKeyFromName(args[0].c_str()) == SDLK_UNKNOWN) return fail("no key has that name");
            e.text = args[0];
        } else if (verb == "click") {
            e.kind = ScriptedInput::Kind::Click;
            // The path is the rest of the line: entity names may hold spaces.
            size_t at = line.find("click") + 5;
            e.text = Trim(line.substr(at));
            if (e.text.empty()) return fail("'click' needs an entity path");
        } else {
            return fail(verb.empty() ? "an event is missing" : "unknown event '" + verb + "'");
        }
        out.push_back(std::move(e));
    }
    // Events run in time order; lines with the same time keep their file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.time < b.time; });
    return out;
}

InputModule::InputModule(World& world) : world_(world) {
    // Without a script file the module still runs, and only clears the edges. When reading or
    // parsing fails, script_ stays empty and the world is told to quit.
    const std::string& file = world.GetOptions().inputFile;
    if (file.empty()) return;
    FileRead read = ReadFileBounded(file, MaxInputScriptBytes);
    if (!read.ok) {
        Log::Error("--input: the file '" + file + "' couldn't be read: " + read.error);
        world.Quit();
        return;
    }
    std::string error;
    auto script = ParseInputScript(read.text, file, error);
    if (!script) {
        Log::Error("--input: " + error);
        world.Quit();
        return;
    }
    script_ = std::move(*script);
}

void InputModule::BeginFrame() {
    // The pending release is tested separately because a click may be the last line: next_ is then
    // at the end, but the button is still held.
    if (releaseClick_ || next_ < script_.size()) [[unlikely]]
        PlayScript();
    else
        Input::BeginFrame();
}

void InputModule::PlayScript() {
    Input::BeginFrame();
    // The release comes before the due lines, since PointerDown raises no edge while the button is
    // held; a press due in this frame would otherwise be lost.
    if (releaseClick_) {
        releaseClick_ = false;
        Input::PointerUp();
    }
    // With a line at 1.0 and a summed time of 0.9999995, the slack gives 1.0000005 and the line
    // plays now. After a long frame, several due lines play together in script order.
    double now = Time::RealTime() + TimeSlack;
    while (next_ < script_.size() && script_[next_].time <= now) Apply(script_[next_++]);
}

void InputModule::Apply(const ScriptedInput& e) {
    // The size is read when the event plays, so fractions follow a resized window: 0.5 0.5 on 1920
    // x 1080 becomes (960, 540).
    Vec2 screen(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
    switch (e.kind) {
        case ScriptedInput::Kind::Down:
            Input::PointerDown(e.at * screen);
            break;
        case ScriptedInput::Kind::Move:
            Input::PointerMove(e.at * screen);
            break;
        case ScriptedInput::Kind::Up:
            Input::PointerUp();
            break;
        case ScriptedInput::Kind::Key:
            Input::KeyDown(e.text);
            break;
        case ScriptedInput::Kind::Click: {
            // Looked up only when the click is due, so the entity may be created after the script
            // was loaded. A missing one is logged and the script goes on.
            Entity* target = world_.FindByPath(e.text);
            if (!target) {
                Log::Error("--input line " + std::to_string(e.line) + ": no entity '" + e.text +
                           "' to click");
                break;
            }
            std::optional<Vec2> at;
            if (Input::ScreenPositionOf) at = Input::ScreenPositionOf(*target);
            if (!at)
                if (Camera* cam = Camera::Main()) {
                    Vec3 p = cam->WorldToScreenPoint(target->GetTransform().Position());
                    at = Vec2(p.x, p.y);
                }
            // With neither a position from the hook nor a main camera, the press lands where the
            // pointer already is.
            Input::PointerDown(at.value_or(Input::MousePosition()));
            releaseClick_ = true;  // released in the next frame
            break;
        }
    }
}

}  // namespace engine
