#pragma once
// Video: clips decoded with FFmpeg into a render texture, shown by a RawImage. Prepare and
// play are asynchronous: the prepared and end notifications come in a later frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RawImage;

class VideoClip {
  public:
    static constexpr const char* AssetKind = "video";
    std::string path;
    int width = 0;
    int height = 0;
    double length = 0;  // seconds
    double frameRate = 0;

    // Reads the size, length and frame rate of a video file (the loader behind
    // "asset:video/..."); null with `error` set when the file cannot be opened as a video.
    static std::shared_ptr<VideoClip> LoadFile(const std::string& fullPath, std::string& error);
};

// A colour target of width x height, 32-bit ARGB; created on and released from the renderer.
class RenderTexture {
  public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Release();
    // Makes the texture again after a release (nothing when it is there).
    void Create();
    bool IsCreated() const { return created_; }
    // ARGB pixels, row-major (written by the video decoder).
    std::vector<uint32_t> pixels;
    mutable void* texture = nullptr;
    uint64_t version = 0;  // bumped on each new frame
    static int LiveCount();
    static int CreatedCount();
    static int ReleasedCount();

  private:
    int width_, height_;
    bool created_ = true;
};

class VideoPlayer : public Component {
  public:
    ~VideoPlayer() override;
    std::shared_ptr<VideoClip> clip;
    std::shared_ptr<RenderTexture> targetTexture;
    // A picture linked in the scene: without a target texture, preparing makes one of the
    // clip's size and shows it there.
    Ref<RawImage> targetImage;
    bool isLooping = false;
    bool playOnAwake = false;

    // Opens a decoder for the clip; prepared (and notified) in a later frame. A clip that cannot
    // be opened is logged and never reports prepared.
    void Prepare();
    bool IsPrepared() const;
    // True when the last Prepare found no clip or could not open it (until the next Prepare).
    bool PrepareFailed() const { return prepareFailed_; }
    // Starts as soon as prepared (preparing first when needed); at the end, starts over.
    void Play();
    // Ends playback and closes the decoder: the player is no longer prepared.
    void Stop();
    bool IsPlaying() const;
    double Time() const;

    // Notifications (each carries the player), delivered at the start of a later frame.
    std::vector<std::function<void(VideoPlayer&)>> prepareCompleted;
    // Each time the end of the clip is reached (also on every turn of a loop).
    std::vector<std::function<void(VideoPlayer&)>> loopPointReached;

    void Awake() override;
    void OnDestroy() override;

    // Internal decoder state (the video module).
    std::shared_ptr<void> decoder;
    // Decodes what is due after `seconds` more of real time into the target texture.
    void Advance(double seconds);
    // A queued notification reaches the player (dropped when `token` is of a stopped run).
    void Deliver(bool prepared, uint64_t token);

  private:
    bool prepared_ = false;
    bool prepareFailed_ = false;
    bool playing_ = false;
    bool playRequested_ = false;
    double time_ = 0;
    uint64_t token_ = 0;
};

}  // namespace engine
