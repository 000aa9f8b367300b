#pragma once
// Video: clips decoded with FFmpeg into a render texture, shown by a RawImage. Prepare and
// play are asynchronous: the prepared and end notifications come in a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class VideoClip {
public:
    static constexpr const char* AssetKind = "video";
    std::string path;
    int width = 0;
    int height = 0;
    double length = 0;  // seconds
    double frameRate = 0;
};

// A colour target of width x height, 32-bit ARGB; created on and released from the renderer.
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Release();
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
    bool isLooping = false;
    bool playOnAwake = false;

    void Prepare();
    bool IsPrepared() const;
    // Starts as soon as prepared.
    void Play();
    void Stop();
    bool IsPlaying() const;
    double Time() const;

    // Notifications (each carries the player).
    std::vector<std::function<void(VideoPlayer&)>> prepareCompleted;
    std::vector<std::function<void(VideoPlayer&)>> loopPointReached;

    void OnDestroy() override;

    // Internal decoder state (the video module).
    std::shared_ptr<void> decoder;
};

}  // namespace engine
