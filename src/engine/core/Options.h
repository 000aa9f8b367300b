#pragma once
// The command line of the game (see main.cpp --help).
#include <optional>
#include <string>

namespace engine {

struct Options {
    bool headless = true;
    int fps = 60;
    std::string scene;  // name or index loaded after the first frame
    std::string quitAfterFirstFrame;  // a scene whose first drawn frame ends the run (timing start-up)
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string inputFile;
    std::string screenshot;
    std::string uiDump;  // where the interface of the last frame is written as JSON
    bool failOnError = false;
    std::string contentDir;
    bool checkContent = false;
    // Screen size of a headless run (and so of its screenshot), in pixels.
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::string ads = "normal";  // the test ad network's outcomes (engine/services/Ads.h)
    std::string push;  // the push service's mode (engine/services/Push.h); empty: by --headless
};

}  // namespace engine
