#pragma once
// The application: quit (after the current frame, flushing the store) and opening a web
// address in the system browser (http and https only; spawned with an argument list, no shell;
// headless runs log the address instead).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static void Quit();
    // Returns false when the address was refused (not http or https).
    static bool OpenUrl(std::string_view url);
    // Addresses opened so far (for tests).
    static const std::vector<std::string>& OpenedUrls();
};

}  // namespace engine
