#pragma once
// Where the generators write, and the manifest of everything they wrote (assets.json).

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Canvas;

// The format the game's mixer plays (engine/audio/AudioMixer.h): sounds are written in it.
constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

class Output {
  public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    // Paths are relative to the root, with forward slashes ("art/fruit/apple.png").
    void Picture(const std::string& path, const Canvas& canvas);
    // Mono samples at `rate`, written as a WAV in the mixer's format.
    void Sound(const std::string& path, const std::vector<float>& samples, int rate);
    void Video(const std::string& path, int width, int height, double seconds, int fps);
    // A text file as it stands, not listed in the manifest; false (and failed) when it cannot be written.
    bool Text(const std::string& path, const std::string& text);
    std::string FullPath(const std::string& path);  // also creates the parent folders
    void Fail(const std::string& what);

    bool WriteManifest();
    bool Failed() const { return failed_; }

  private:
    std::string root_;
    std::mutex mutex_;
    std::map<std::string, std::string> entries_;  // path -> JSON object text, sorted for stable output
    bool failed_ = false;
};

using Task = std::function<void(Output&)>;

// A fruit picture as the fruit task writes it: part 0 whole, 1 half A, 2 half B, 3 splash.
Canvas FruitPicture(const std::string& kind, int part);

void AddPictureTasks(std::vector<Task>& tasks);
void AddFruitTasks(std::vector<Task>& tasks);
void AddSoundTasks(std::vector<Task>& tasks);
void AddVideoTasks(std::vector<Task>& tasks);
void AddStoryTasks(std::vector<Task>& tasks);
// Borders of the stretchable interface pictures (PictureBorders.cpp).
void AddPictureBorderTasks(std::vector<Task>& tasks);
// Menu decorations (Decor.cpp).
void AddDecorTasks(std::vector<Task>& tasks);

}  // namespace assetgen
