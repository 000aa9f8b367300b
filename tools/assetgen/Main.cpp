// Generates the game's pictures, sounds and story video into the folder given on the
// command line. Everything is drawn or synthesised from fixed seeds, so two runs write the
// same media (only the manifest's note of when each picture was written differs); the work is
// spread over a few threads.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {

// Joins the path to the root, creates the missing parent folders and returns the result. A folder
// that can't be made is reported through Fail, but the path still comes back, so the caller's own
// open or save must be checked as well. Fail locks mutex_, which isn't recursive, so this must not
// be called with that lock held.
std::string Output::FullPath(const std::string& path) {
    std::filesystem::path full = std::filesystem::path(root_) / path;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    if (ec) Fail(fmt::format("cannot create folder {}: {}", full.parent_path().string(), ec.message()));
    return full.string();
}

// Records a failure without stopping the run: the other tasks carry on, and main turns failed_
// into the exit code at the end. It takes mutex_ itself, so callers must not hold it.
void Output::Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    failed_ = true;
}

// Saving happens outside the lock, so workers encode pictures in parallel and only queue for the
// short map update. The manifest gets an entry only after both the save and the stat have
// succeeded.
void Output::Picture(const std::string& path, const Canvas& canvas) {
    if (!canvas.SavePng(FullPath(path))) {
        Fail("cannot write " + path);
        return;
    }
    // The file's size and modification time as written, so that the game trusts the listed
    // size only while the file is still this one.
    struct stat written {};
    if (::stat(FullPath(path).c_str(), &written) != 0) {
        Fail("cannot look at " + path + " after writing it");
        return;
    }
    // Nanoseconds since the epoch, in 64 bits: 1,700,000,000 s becomes 1.7e18, well below the
    // limit of about 9.2e18.
    const long long modified = static_cast<long long>(written.st_mtim.tv_sec) * 1000000000LL + written.st_mtim.tv_nsec;
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[path] = fmt::format(R"({{"type": "picture", "width": {}, "height": {}, "bytes": {}, "modified": {}}})",
                                 canvas.Width(), canvas.Height(), static_cast<long long>(written.st_size), modified);
}

namespace {
// Bytes are split off by shifting, low byte first as WAV needs, so the result doesn't depend on
// the host's byte order.
void Put16(std::FILE* f, uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v & 255), static_cast<uint8_t>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255),
                    static_cast<uint8_t>((v >> 16) & 255), static_cast<uint8_t>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

// 16-bit mono PCM at `rate`, converted by SDL's own converter to the game mixer's rate and
// channels (16-bit stereo at 44100 Hz), so that loading a sound copies it and converts nothing.
bool ToMixerFormat(const std::vector<float>& samples, int rate, std::vector<uint8_t>& out, std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, 1, rate, AUDIO_S16LSB, kMixerChannels, kMixerRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t bytes = samples.size() * 2;
    // SDL converts in place, so the buffer must already have room for the largest intermediate
    // size, len * len_mult, and not just for the input.
    out.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before scaling because a value beyond full scale would not fit in 16
        // bits. 1.0 gives 32767 and -1.0 gives -32767.
        float s = std::clamp(samples[i], -1.f, 1.f);
        auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f)));
        out[i * 2] = static_cast<uint8_t>(v & 255);
        out[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    if (!cvt.needed) {
        out.resize(bytes);
        return true;
    }
    cvt.buf = out.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt is the real converted size, which can be smaller than the space reserved above.
    out.resize(static_cast<size_t>(cvt.len_cvt));
    return true;
}
}  // namespace

// Conversion runs before the file is opened, so a conversion error leaves no partial WAV behind.
void Output::Sound(const std::string& path, const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> pcm;
    std::string why;
    if (!ToMixerFormat(samples, rate, pcm, why)) {
        Fail("cannot convert " + path + ": " + why);
        return;
    }
    std::string full = FullPath(path);
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) {
        Fail("cannot write " + path);
        return;
    }
    const uint32_t frameBytes = 2 * kMixerChannels;
    const auto dataBytes = static_cast<uint32_t>(pcm.size());
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, kMixerChannels);
    Put32(f, kMixerRate);
    Put32(f, kMixerRate * frameBytes);
    Put16(f, static_cast<uint16_t>(frameBytes));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    bool ok = std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // buffered data that could not be flushed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        Fail("cannot write " + path);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[path] = fmt::format(R"({{"type": "sound", "seconds": {:.3f}, "rate": {}, "channels": {}}})",
                                 static_cast<double>(dataBytes / frameBytes) / kMixerRate, kMixerRate,
                                 kMixerChannels);
}

// Only lists the video in the manifest; the file itself has to be written by the caller.
void Output::Video(const std::string& path, int width, int height, double seconds, int fps) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[path] =
        fmt::format(R"({{"type": "video", "width": {}, "height": {}, "seconds": {:.3f}, "fps": {}}})", width,
                    height, seconds, fps);
}

bool Output::Text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(FullPath(path).c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) Fail("cannot write " + path);
    return ok;
}

// Reads entries_ without locking, so it may run only once the workers have been joined. Paths go
// into the JSON unescaped and must not contain quotes or backslashes.
bool Output::WriteManifest() {
    std::string text = "{\n";
    size_t i = 0;
    for (auto& [path, entry] : entries_)
        text += fmt::format("  \"{}\": {}{}\n", path, entry, ++i < entries_.size() ? "," : "");
    text += "}\n";
    return Text("assets.json", text);
}

}  // namespace assetgen

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR\n");
        return 2;
    }
    // IMG_Init returns the set of formats it has ready, hence the test of the PNG bit and not of
    // zero.
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    assetgen::Output out(argv[1]);
    std::vector<assetgen::Task> tasks;
    // The slow ones first so that they overlap with the many small ones.
    assetgen::AddVideoTasks(tasks);
    assetgen::AddSoundTasks(tasks);
    assetgen::AddPictureTasks(tasks);
    assetgen::AddFruitTasks(tasks);
    assetgen::AddStoryTasks(tasks);
    assetgen::AddPictureBorderTasks(tasks);
    assetgen::AddDecorTasks(tasks);

    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one
    // worker.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // fetch_add hands each index to exactly one worker. The task list is complete before
            // the threads start and is only read here.
            for (size_t i; (i = next.fetch_add(1)) < tasks.size();) tasks[i](out);
        });
    for (auto& t : pool) t.join();

    // The manifest is written even if some task failed, and Failed() is asked last so that it
    // covers the manifest too.
    bool ok = out.WriteManifest() && !out.Failed();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
