#include "engine/core/App.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "engine/services/Push.h"
#include "engine/ui/UiDump.h"

namespace engine {

namespace {
ContentHooks g_hooks;
// Null unless set; a run in a window then uses RealTimeClock.
std::unique_ptr<FrameClock> (*g_clockFactory)(const Options&) = nullptr;

// Gives the same step every time and never sleeps, so a headless run advances equally on any
// machine: at 50 fps each frame is 0.02 s however long it took to compute. The rate must not be 0,
// which the parser ensures by accepting 1 to 1000.
class FixedClock : public FrameClock {
public:
    explicit FixedClock(int fps) : step_(1.0f / static_cast<float>(fps)) {}
    float NextFrame() override { return step_; }

private:
    float step_;
};

// The whole text has to be used up, so "12x" fails at the x. strtod also takes forms such as
// "1e3", "inf" and "nan", so callers must check the range themselves.
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whole numbers above this are not exact in a double.
constexpr unsigned long long MaxWholeNumber = 1ull << 53;
constexpr double MaxRunSeconds = 365.0 * 24 * 3600;

// A whole number from 0 to 2^53 written in digits (so that it is exact; a larger one is refused,
// not rounded to a neighbour).
bool ParseWholeNumber(const std::string& s, double& out) {
    unsigned long long n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (!AllDigits(s) || ec != std::errc() || end != s.data() + s.size() || n > MaxWholeNumber) return false;
    out = static_cast<double>(n);
    return true;
}

// SIGINT and SIGTERM end the run as a quit does: after the current frame, flushing the store.
volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number, since very little may be done inside a signal handler. The frame loop
// reads it between frames.
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

void CatchWith(struct sigaction* oldInt, struct sigaction* oldTerm) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, oldInt);
    sigaction(SIGTERM, &action, oldTerm);
}

// For the length of a run; the handlers before it come back afterwards. A stop that came before
// the run, while the game already caught it, still counts.
class StopSignals {
  public:
    StopSignals() {
        CatchWith(&oldInt_, &oldTerm_);
        if (oldInt_.sa_handler != OnStopSignal || oldTerm_.sa_handler != OnStopSignal) g_stopSignal = 0;
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction oldInt_ {}, oldTerm_ {};
};

// "1024x768": two whole numbers of pixels within what a picture can be.
bool ParseScreenSize(const std::string& s, int& width, int& height) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    double w = 0, h = 0;
    const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
    if (!AllDigits(ws) || !AllDigits(hs) || !ParseNumber(ws, w) || !ParseNumber(hs, h)) return false;
    auto fits = [](double v) { return v >= 16 && v <= 16384 && v == static_cast<int>(v); };
    if (!fits(w) || !fits(h)) return false;
    width = static_cast<int>(w), height = static_cast<int>(h);
    return true;
}
// The end of a run once the store is saved: the interface dump if asked for, then the exit status.
int FinishRun(World& world, const Options& options) {
    if (!options.uiDump.empty()) {
        std::string dumpError;
        if (!WriteUiDump(world, options.uiDump, dumpError)) {
            Log::Error(dumpError);
            return 2;
        }
    }
    if (world.RunFailed()) return 1;
    if (options.failOnError && Log::ErrorCount() > 0) return 1;
    return 0;
}
}  // namespace

void SetContentHooks(ContentHooks hooks) { g_hooks = hooks; }

void CatchStopSignals() { CatchWith(nullptr, nullptr); }

// A rate of 0 or less falls back to 60, which avoids a division by zero.
RealTimeClock::RealTimeClock(int fps, bool pace)
    : period_(1.0 / (fps > 0 ? fps : 60)), pace_(pace), last_(std::chrono::steady_clock::now()) {}

float RealTimeClock::NextFrame() {
    // Sleeps until one period after the last frame began, so the frame's own work counts: at 60
    // fps, 5 ms of work leaves about 11.7 ms of sleep. When the work took longer than the period,
    // there is no wait.
    if (pace_) std::this_thread::sleep_until(last_ + std::chrono::duration<double>(period_));
    auto now = std::chrono::steady_clock::now();
    // Measured and not assumed, so a late frame reports its real length.
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
}
void SetFrameClockFactory(std::unique_ptr<FrameClock> (*factory)(const Options&)) { g_clockFactory = factory; }

std::string CommandLineHelp() {
    return "Usage: fruitslice [options]\n"
           "Runs the game from build index 0 in a window.\n\n"
           "  --headless           no window and no audio device; fixed frame time\n"
           "  --fps N              frames per second of a headless run (default 60)\n"
           "  --scene NAME|INDEX   after the first frame, load this scene instead\n"
           "  --seconds S          stop after S seconds (flushes the store): of game time in a\n"
           "                       headless run (frames / fps, however fast the machine is),\n"
           "                       of real time in a window\n"
           "  --frames N           stop after N frames (flushes the store)\n"
           "  --quit-after-first-frame NAME\n"
           "                       stop once the first frame of scene NAME is drawn (flushes\n"
           "                       the store; for timing start-up)\n"
           "  --seed N             seed the random generator\n"
           "  --data-dir DIR       where the store file lives\n"
           "  --input FILE         scripted input, one event a line:\n"
           "                         TIME down X Y | TIME move X Y | TIME up | TIME key NAME |\n"
           "                         TIME click PATH   (X, Y from 0 to 1, y up; # comments)\n"
           "  --screenshot FILE    draw the last frame into a PNG\n"
           "  --ui-dump FILE       write the interface of the last frame as JSON: the scene, the\n"
           "                         screen size and every drawn element in drawing order with\n"
           "                         its path, screen rectangle, visible part, whether it is\n"
           "                         clickable and blocks the pointer, its text and whether the\n"
           "                         text fits its rectangle\n"
           "  --size WxH           screen size of a headless run and its screenshot (default 1920x1080)\n"
           "  --fail-on-error      exit with status 1 if an error was logged\n"
           "  --content DIR        where the content is (default: beside the executable)\n"
           "  --check-content      load every scene and template, print every error\n"
           "  --ads MODE           test ad network outcomes: normal, fail-init, fail-load,\n"
           "                         fail-show, skip (every view is skipped)\n"
           "  --push MODE          push service: normal (a registration token soon after\n"
           "                         start), no-token, unavailable (default: normal in a\n"
           "                         window, no-token headless)\n"
           "  --help               this list\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, Options& o, bool& showHelp, std::string& error) {
    showHelp = false;
    o.headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A value that may not be empty: an empty name would name no scene, folder or file.
        auto filledValue = [&](std::string& out, const std::string& what) {
            if (!value(out)) return false;
            if (out.empty()) error = a + " needs " + what + ", not an empty one";
            return !out.empty();
        };
        std::string v;
        double num = 0;
        if (a == "--help" || a == "-h") {
            showHelp = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fail-on-error") {
            o.failOnError = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            if (!ParseNumber(v, num) || num < 1 || num > 1000 || num != static_cast<int>(num)) {
                error = "--fps needs a whole number from 1 to 1000, not '" + v + "'";
                return false;
            }
            o.fps = static_cast<int>(num);
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            // A limit the run can reach: not NaN, not infinite, at most a year.
            if (!ParseNumber(v, num) || !(num >= 0 && num <= MaxRunSeconds)) {
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<long long>(MaxRunSeconds)) + ", not '" + v + "'";
                return false;
            }
            o.seconds = num;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseWholeNumber(v, num)) {
                error = "--frames needs a whole number, not '" + v + "'";
                return false;
            }
            o.frames = static_cast<long long>(num);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseWholeNumber(v, num)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = static_cast<unsigned long long>(num);
        } else if (a == "--scene") {
            if (!filledValue(o.scene, "a scene name or a whole build index")) return false;
            // A build index is written in digits; "1.5" or "1e0" name no scene.
            if (ParseNumber(o.scene, num) && !AllDigits(o.scene)) {
                error = "--scene needs a scene name or a whole build index, not '" + o.scene + "'";
                return false;
            }
        } else if (a == "--quit-after-first-frame") {
            if (!filledValue(o.quitAfterFirstFrame, "a scene name")) return false;
        } else if (a == "--data-dir") {
            // An empty folder name would silently fall back to the player's own save.
            if (!filledValue(o.dataDir, "a folder name")) return false;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
            std::error_code ec;
            if (o.inputFile.empty() || std::filesystem::is_directory(o.inputFile, ec)) {
                error = "--input needs a file, not '" + o.inputFile + "'";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!filledValue(o.screenshot, "a file name")) return false;
        } else if (a == "--ui-dump") {
            if (!filledValue(o.uiDump, "a file name")) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseScreenSize(v, o.screenWidth, o.screenHeight)) {
                error = "--size needs WIDTHxHEIGHT in pixels from 16 to 16384, like 1024x768, not '" + v + "'";
                return false;
            }
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (!ParseAdsMode(v)) {
                error = "--ads needs one of normal, fail-init, fail-load, fail-show, skip, not '" + v + "'";
                return false;
            }
            o.ads = v;
        } else if (a == "--push") {
            if (!value(v)) return false;
            if (!ParsePushMode(v)) {
                error = "--push needs one of normal, no-token, unavailable, not '" + v + "'";
                return false;
            }
            o.push = v;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

int RunApp(int argc, char** argv) {
    // First of all, so that a stop asked for at any time ends the run as a quit does (and so that
    // the window and audio library, which takes these signals when nobody has, leaves them).
    StopSignals stopSignals;
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    bool help = false;
    std::string error;
    if (!ParseCommandLine(args, options, help, error)) {
        std::fprintf(stderr, "fruitslice: %s\n\n%s", error.c_str(), CommandLineHelp().c_str());
        return 2;
    }
    if (help) {
        std::printf("%s", CommandLineHelp().c_str());
        return 0;
    }
    if (options.checkContent) options.headless = true;
    // In a window, the sound, picture and font libraries load on a thread of their own while this
    // one starts SDL's video; headless runs load them at first use.
    std::optional<EarlyLibraries> earlyLibraries;
    if (!options.headless) earlyLibraries.emplace();
    if (options.contentDir.empty()) {
        std::string exe = argc > 0 ? argv[0] : "fruitslice";
        size_t slash = exe.rfind('/');
        options.contentDir = (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/content";
    }
    if (options.dataDir.empty()) options.dataDir = Store::DefaultDataDir();
    if (options.seed) Random::Seed(*options.seed);
    Store::Instance().Open(options.dataDir);

    World world(options);
    if (world.QuitRequested()) return 2;  // a module refused the options (bad input file...)

    if (!g_hooks.loadBuildList || !g_hooks.loadBuildList(world)) {
        Log::Error("The build list couldn't be read from " + options.contentDir);
        return 1;
    }
    if (options.checkContent) {
        int errors = g_hooks.checkContent ? g_hooks.checkContent(world) : 0;
        std::printf("%d content error(s)\n", errors);
        return errors == 0 ? 0 : 1;
    }
    if (!world.LoadSceneNow(0)) return 1;

    std::unique_ptr<FrameClock> clock;
    if (options.headless)
        clock = std::make_unique<FixedClock>(options.fps);
    else if (g_clockFactory)
        clock = g_clockFactory(options);
    else
        clock = std::make_unique<RealTimeClock>(options.fps, true);

    // The scene whose first drawn frame ends the run (--quit-after-first-frame), -1 for none.
    int quitAfter = -1;
    if (!options.quitAfterFirstFrame.empty()) {
        quitAfter = world.SceneIndexOf(options.quitAfterFirstFrame);
        if (quitAfter < 0) {
            Log::Error("--quit-after-first-frame: no scene '" + options.quitAfterFirstFrame + "' in the build list");
            return 2;
        }
    }

    long long frames = 0;
    double real = 0;
    bool sceneOverridden = options.scene.empty();
    while (!world.QuitRequested() && !g_stopSignal) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && real >= *options.seconds - 1e-9) break;
        float dt = clock->NextFrame();
        if (!sceneOverridden && frames == 0) {
            // The first frame runs as usual; whatever it asks to load is replaced.
            sceneOverridden = true;
            const std::string& scene = options.scene;
            int index = !AllDigits(scene) ? world.SceneIndexOf(scene) : scene.size() <= 9 ? std::stoi(scene) : -1;
            if (index < 0 || index >= static_cast<int>(world.BuildList().size())) {
                Log::Error("--scene: no scene '" + options.scene + "' in the build list");
                return 2;
            }
            world.OverrideNextLoad(index);
        }
        const int drawnScene = world.ActiveSceneIndex();  // a load the frame asks for comes at its end
        world.SetFinalFrame((options.frames && frames + 1 >= *options.frames) ||
                            (options.seconds && real + dt >= *options.seconds - 1e-9) || drawnScene == quitAfter);
        world.Frame(dt);
        ++frames;
        real += dt;
        // Progress reaches the disk within a second, not only at quit.
        Store::Instance().FlushIfDue(real);
        if (drawnScene == quitAfter) {
            Log::Info("Scene '" + options.quitAfterFirstFrame + "' first drawn in frame " + std::to_string(frames) +
                      "; quitting");
            break;
        }
    }
    if (g_stopSignal) Log::Info("Stopped by signal " + std::to_string(g_stopSignal) + "; saving and quitting");
    world.NotifyAppFinished();
    Store::Instance().Save();
    const int status = FinishRun(world, options);
    // In a window, once the store is saved and the last frame's files are written, nothing is left
    // to keep: the system closes the window, the display connection and the audio device with the
    // process, about 9 ms sooner than tearing the world, the renderer's threads and SDL down one by
    // one. Headless runs (and the tests that run the game in their own process) tear down in full.
    if (!options.headless) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace engine
