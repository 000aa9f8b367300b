#include "engine/render/Sprite.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SdlImage.h"
#include "engine/render/SdlTtf.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

void FreeSurface(void* s) {
    SDL_FreeSurface(static_cast<SDL_Surface*>(s));
}

// SDL_ttf, started on first use; null (logged) when it can't be.
const SdlTtf* StartedTtf() {
    std::string error;
    const SdlTtf* ttf = LoadSdlTtf(error);
    if (!ttf) {
        Log::Error("The font library couldn't start: " + error);
        return nullptr;
    }
    if (ttf->WasInit()) return ttf;
    if (ttf->Init() != 0) {
        Log::Error(std::string("The font library couldn't start: ") + TTF_GetError());
        return nullptr;
    }
    return ttf;
}

// Reads "<png>.json" when it exists; a damaged sidecar or setting is logged and its default kept.
void ReadSettings(const std::string& pngPath, Sprite& sprite) {
    const std::string sidecar = pngPath + ".json";
    FileRead read = ReadFileBounded(sidecar, MaxPictureSettingsBytes);
    if (read.missing) return;
    if (!read.ok) {
        Log::Error("Picture settings '" + sidecar + "' couldn't be read (" + read.error +
                   "); using 100 pixels per unit");
        return;
    }
    auto j = nlohmann::json::parse(read.text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Picture settings '" + sidecar + "' aren't a JSON object; using 100 pixels per unit");
        return;
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (!it->is_number() || it->get<double>() <= 0)
            Log::Error("Picture settings '" + sidecar +
                       "': pixelsPerUnit must be a positive number; using 100");
        else
            sprite.pixelsPerUnit = it->get<float>();
    }
    if (auto it = j.find("border"); it != j.end()) {
        bool ok = it->is_array() && it->size() == 4;
        glm::vec4 b{0, 0, 0, 0};
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = (*it)[i].is_number() && (*it)[i].get<double>() >= 0;
            if (ok) b[static_cast<int>(i)] = (*it)[i].get<float>();
        }
        ok = ok && b.x + b.z <= static_cast<float>(sprite.width) &&
             b.y + b.w <= static_cast<float>(sprite.height);
        if (!ok)
            Log::Error(
                "Picture settings '" + sidecar +
                "': border must be [left, bottom, right, top] in pixels within the picture; drawn unsliced");
        else
            sprite.border = b;
    }
}

// Width and height from a PNG's header (the signature, then the IHDR chunk, which a PNG
// starts with); false when the file doesn't start as a PNG.
bool PngSize(const std::string& path, int& width, int& height) {
    // Plain system calls: a level names some thirty pictures, and a stream costs more to set up
    // than these 24 bytes cost to read.
    unsigned char h[24] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t got = 0;
    do got = ::pread(fd, h, sizeof h, 0);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof h)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto big = [&](int at) {
        return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | h[at + 3];
    };
    const uint32_t w = big(16), hh = big(20);
    if (w == 0 || hh == 0 || w > 0x7fffffffu || hh > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}

// What the content folder tells about its pictures without opening each one, learnt once per
// run: the sizes the asset generator lists in assets.json, trusted only while a file's byte size
// and modification time are still the ones listed beside them, and the names in each picture
// folder, so that a picture without a settings file costs no failed open.
struct ListedPicture {
    int width = 0;
    int height = 0;
    long long bytes = 0;
    long long modified = 0;  // nanoseconds since the epoch
};
struct PictureIndex {
    std::string manifestOf;  // the content folder whose manifest was read ("" before)
    std::unordered_map<std::string, ListedPicture> pictures;  // by full path
    std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>>
        folders;  // none: unlisted
};
PictureIndex& Index() {
    static PictureIndex index;
    return index;
}
const bool resetIndex = (RegisterRunReset([] { Index() = {}; }), true);

void ReadManifest(const std::string& contentDir) {
    PictureIndex& index = Index();
    index.manifestOf = contentDir;
    index.pictures.clear();
    const std::string file = contentDir + "/assets.json";
    FileRead read = ReadFileBounded(file, MaxContentFileBytes);
    if (read.missing) return;  // content made by hand: every picture is measured from its file
    auto j = read.ok ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        Log::Warning("The asset manifest '" + file +
                     "' couldn't be read; picture sizes are read from the files");
        return;
    }
    for (auto& [path, entry] : j.items()) {
        if (!entry.is_object() || entry.value("type", "") != "picture") continue;
        auto number = [&](const char* key) {
            auto it = entry.find(key);
            return it != entry.end() && it->is_number_integer() ? it->get<long long>() : -1LL;
        };
        ListedPicture p{static_cast<int>(number("width")), static_cast<int>(number("height")),
                        number("bytes"), number("modified")};
        if (p.width > 0 && p.height > 0 && p.bytes >= 0 && p.modified >= 0)
            index.pictures[contentDir + "/" + path] = p;
    }
}

// The size the manifest lists for the picture at `fullPath`, when the file is still the one listed.
bool ListedSize(const std::string& fullPath, int& width, int& height) {
    PictureIndex& index = Index();
    if (index.manifestOf != Assets::ContentDir()) ReadManifest(Assets::ContentDir());
    auto it = index.pictures.find(fullPath);
    if (it == index.pictures.end()) return false;
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) return false;
    const long long modified =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    if (info.st_size != it->second.bytes || modified != it->second.modified) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

// False only when the listing of the file's folder has no such name.
bool MayExist(const std::string& fullPath) {
    const size_t slash = fullPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : fullPath.substr(0, slash);
    auto& folders = Index().folders;
    auto it = folders.find(folder);
    if (it == folders.end()) {
        std::optional<std::unordered_set<std::string>> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            names.emplace();
            while (const dirent* e = ::readdir(dir)) names->insert(e->d_name);
            ::closedir(dir);
        }
        it = folders.emplace(folder, std::move(names)).first;
    }
    return !it->second || it->second->count(fullPath.substr(slash + 1)) > 0;
}

// The file's pixels in RGBA32; null with `error` set when it can't be read.
SDL_Surface* DecodeRgba(const std::string& path, std::string& error) {
    const SdlImage* image = LoadSdlImage(error);
    if (!image) {
        error = "the picture couldn't be read: " + error;
        return nullptr;
    }
    SDL_Surface* raw = image->Load(path.c_str());
    if (!raw) {
        error = std::string("the picture couldn't be read: ") + IMG_GetError();
        return nullptr;
    }
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;  // as the game's pictures are
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) error = std::string("the picture couldn't be converted: ") + SDL_GetError();
    return rgba;
}

// The picture library sets itself up on its first decode: done once, before threads share it.
void PreparePictureLibrary() {
    static const bool ready = [] {
        std::string error;  // reported by each picture's decode
        if (const SdlImage* image = LoadSdlImage(error)) image->Init(IMG_INIT_PNG);
        return true;
    }();
    (void)ready;
}

// The helper threads that decode pictures as they are loaded: made at the first such picture and
// kept for the run (never destroyed, so that a run that ends while one decodes ends cleanly).
class DecodeQueue {
  public:
    static DecodeQueue& Instance() {
        static DecodeQueue* queue = new DecodeQueue();
        return *queue;
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (threads_ < kMaxThreads && threads_ < std::max(1u, std::thread::hardware_concurrency())) {
                try {
                    std::thread([this] { Work(); }).detach();
                    ++threads_;
                } catch (const std::system_error&) {
                    // The threads there are do the work.
                }
            }
        }
        ready_.notify_one();
    }

  private:
    static constexpr unsigned kMaxThreads = 4;
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    unsigned threads_ = 0;
};

bool g_decodeWhenLoaded = false;

const bool registered = [] {
    Assets::RegisterLoader<Sprite>(
        [](const std::string& p, std::string& e) { return Sprite::LoadFile(p, e); });
    Assets::RegisterLoader<Font>([](const std::string& p, std::string& e) { return Font::LoadFile(p, e); });
    return true;
}();

}  // namespace

// A decode started at load: its pixels (null when it failed) once `done`.
struct Sprite::Ahead {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    SDL_Surface* pixels = nullptr;
    ~Ahead() {
        if (pixels) SDL_FreeSurface(pixels);
    }
};

void Sprite::DecodeWhenLoaded(bool on) {
    g_decodeWhenLoaded = on;
}

bool Sprite::TakeAhead() const {
    if (!ahead_) return false;
    std::shared_ptr<Ahead> ahead = std::move(ahead_);
    std::unique_lock<std::mutex> lock(ahead->mutex);
    ahead->finished.wait(lock, [&] { return ahead->done; });
    if (!ahead->pixels) return false;  // decoded again where it is needed, which logs why
    surface_ = std::shared_ptr<void>(ahead->pixels, FreeSurface);
    ahead->pixels = nullptr;
    decodeTried_ = true;
    return true;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& fullPath, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    sprite->path = fullPath;
    if (!ListedSize(fullPath, sprite->width, sprite->height) &&
        !PngSize(fullPath, sprite->width, sprite->height)) {
        // Not a PNG: decoded now, so that a file that isn't a picture is a load error.
        SDL_Surface* rgba = DecodeRgba(fullPath, error);
        if (!rgba) return nullptr;
        sprite->width = rgba->w;
        sprite->height = rgba->h;
        sprite->surface_ = std::shared_ptr<void>(rgba, FreeSurface);
    }
    if (MayExist(fullPath + ".json")) ReadSettings(fullPath, *sprite);
    if (g_decodeWhenLoaded && !sprite->surface_) {
        PreparePictureLibrary();
        auto ahead = std::make_shared<Ahead>();
        sprite->ahead_ = ahead;
        DecodeQueue::Instance().Push([ahead, fullPath] {
            std::string ignored;  // a failure is decoded again, and logged, where it is drawn
            SDL_Surface* pixels = DecodeRgba(fullPath, ignored);
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                ahead->pixels = pixels;
                ahead->done = true;
            }
            ahead->finished.notify_all();
        });
    }
    return sprite;
}

const std::shared_ptr<void>& Sprite::Surface() const {
    if (!surface_ && !decodeTried_ && !TakeAhead()) {
        decodeTried_ = true;
        std::string error;
        if (SDL_Surface* rgba = DecodeRgba(path, error))
            surface_ = std::shared_ptr<void>(rgba, FreeSurface);
        else
            Log::Error("Picture '" + path + "' couldn't be decoded: " + error);
    }
    return surface_;
}

void Sprite::DecodeAll(const std::vector<const Sprite*>& pictures) {
    std::vector<const Sprite*> todo;
    for (const Sprite* s : pictures)
        if (s && !s->surface_ && !s->decodeTried_ && !s->TakeAhead()) todo.push_back(s);
    std::sort(todo.begin(), todo.end());
    todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
    if (todo.size() < 2) return;  // nothing to share out
    // Largest first, so that no thread is left alone with a big picture at the end.
    std::stable_sort(todo.begin(), todo.end(), [](const Sprite* a, const Sprite* b) {
        return static_cast<long long>(a->width) * a->height > static_cast<long long>(b->width) * b->height;
    });
    PreparePictureLibrary();
    std::vector<SDL_Surface*> decoded(todo.size(), nullptr);
    std::atomic<size_t> next{0};
    auto work = [&] {
        std::string error;
        for (size_t i; (i = next++) < todo.size();) decoded[i] = DecodeRgba(todo[i]->path, error);
    };
    constexpr size_t kMaxThreads = 8;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({todo.size(), kMaxThreads, cores});
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < threads) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: this one does the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();
    for (size_t i = 0; i < todo.size(); ++i) {
        if (!decoded[i]) continue;
        todo[i]->surface_ = std::shared_ptr<void>(decoded[i], FreeSurface);
        todo[i]->decodeTried_ = true;
    }
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, const std::vector<uint32_t>& rgba,
                                           float pixelsPerUnit) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t p = rgba[static_cast<size_t>(y) * width + x];
            row[x * 4 + 0] = static_cast<uint8_t>(p >> 24);
            row[x * 4 + 1] = static_cast<uint8_t>(p >> 16);
            row[x * 4 + 2] = static_cast<uint8_t>(p >> 8);
            row[x * 4 + 3] = static_cast<uint8_t>(p);
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = "(generated)";
    sprite->width = width;
    sprite->height = height;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    sprite->surface_ = std::shared_ptr<void>(s, FreeSurface);
    return sprite;
}

void* Font::Handle(int pixelSize) const {
    if (pixelSize < 1) pixelSize = 1;
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second.get();
    const SdlTtf* ttf = failed_ ? nullptr : StartedTtf();
    if (!ttf) return nullptr;
    TTF_Font* f = ttf->OpenFont(path.c_str(), pixelSize);
    if (!f) {
        failed_ = true;
        Log::Error("Font '" + path + "' couldn't be opened: " + TTF_GetError());
        return nullptr;
    }
    // Fonts live as long as the asset; the font library itself is never shut down.
    sizes_[pixelSize] =
        std::shared_ptr<void>(f, [ttf](void* p) { ttf->CloseFont(static_cast<TTF_Font*>(p)); });
    return f;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        // The path isn't checked here; a missing file shows up as a null from Handle.
        f->path = DefaultPath;
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& fullPath, std::string& error) {
    const SdlTtf* ttf = StartedTtf();
    if (!ttf) {
        error = "the font library couldn't start";
        return nullptr;
    }
    TTF_Font* probe = ttf->OpenFont(fullPath.c_str(), 12);
    if (!probe) {
        error = std::string("the font couldn't be opened: ") + TTF_GetError();
        return nullptr;
    }
    ttf->CloseFont(probe);
    auto font = std::make_shared<Font>();
    font->path = fullPath;
    return font;
}

}  // namespace engine
