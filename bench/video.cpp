// Decoding a 1280x720, 30 frames a second video into a render texture's pixels through the
// video player, one 1/30 s frame of the loop at a time. The "realtime" counter is how many
// seconds of video are decoded and uploaded per second of work (above 1 keeps up with playback).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Options.h"
#include "engine/core/World.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720, kFps = 30, kFrames = 90;  // 3 s

bool g_made = false;

// Made on first use and removed when the run ends.
std::string VideoFile() {
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("fruitslice-bench-" + std::to_string(::getpid()) + ".mp4");
        g_made = true;
        if (!test_video::Write(p.string(), kWidth, kHeight, kFps, kFrames, true)) return std::string();
        return p.string();
    }();
    return path;
}

void BM_DecodeAndUpload720p(benchmark::State& state) {
    std::string path = VideoFile();
    std::string error;
    auto clip = path.empty() ? nullptr : VideoClip::LoadFile(path, error);
    if (!clip) {
        state.SkipWithError(("cannot make the benchmark video: " + error).c_str());
        return;
    }
    Options options;
    options.headless = true;
    World world(options);
    auto& player = world.CreateEntity("Screen").AddComponent<VideoPlayer>();
    player.clip = clip;
    player.targetTexture = std::make_shared<RenderTexture>(kWidth, kHeight);
    bool ended = false;
    player.loopPointReached.push_back([&](VideoPlayer&) { ended = true; });
    double videoSeconds = 0;
    uint64_t uploads = 0;
    for (auto _ : state) {
        ended = false;
        uint64_t before = player.targetTexture->version;
        player.Play();
        while (!ended) world.Frame(1.0f / kFps);
        uploads += player.targetTexture->version - before;
        videoSeconds += player.Time();
    }
    state.counters["realtime"] = benchmark::Counter(videoSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(uploads), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndUpload720p)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_made) std::filesystem::remove(VideoFile());
    return 0;
}
