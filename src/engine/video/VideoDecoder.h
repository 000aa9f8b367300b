#pragma once
// One open video file (FFmpeg, loaded by the first one): frames in order with their times, and
// the conversion of a frame into a render texture's ARGB pixels (scaled to the texture's size).
#include <memory>
#include <string>

namespace engine {

class RenderTexture;
struct Ffmpeg;

struct VideoInfo {
    int width = 0;
    int height = 0;
    double length = 0;  // seconds
    double frameRate = 0;
};

class VideoDecoder {
  public:
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream with a decoder; null with `error` set on failure.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);
    // Reads the stream's size, length and frame rate without opening a decoder.
    static bool Probe(const std::string& path, VideoInfo& info, std::string& error);

    const VideoInfo& Info() const { return info_; }

    // Decodes every frame due by `time` (seconds from the start) and keeps the latest of them.
    // Returns true when a new frame is ready to be shown.
    bool DecodeUntil(double time);
    // The stream has no frame left after the ones decoded.
    bool Finished() const { return finished_; }
    // Where the last frame ends: its time plus one frame (valid once finished).
    double EndTime() const { return endTime_; }
    // Writes the latest decoded frame into `texture`; false when there is no frame or no pixels.
    bool Upload(RenderTexture& texture);
    // Back to the first frame.
    bool Rewind();

    struct Impl;

  private:
    explicit VideoDecoder(const Ffmpeg& ff);
    std::unique_ptr<Impl> impl_;
    VideoInfo info_;
    bool finished_ = false;
    double endTime_ = 0;
};

}  // namespace engine
