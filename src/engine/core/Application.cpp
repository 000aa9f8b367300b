/*
 * Forwards quit requests to the current World, and checks an address before handing it to xdg-open
 * in a child process. An accepted address is recorded first, so OpenedUrls lists it whether it was
 * then logged, launched or failed to launch. The record is a function-local static, emptied by the
 * hook given to RegisterRunReset.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> v;
    return v;
}
// The constant exists for its initializer: the comma expression registers the hook, then yields
// true.
const bool reset = (RegisterRunReset([] { Opened().clear(); }), true);

bool SafeUrl(std::string_view url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
    // The cast keeps bytes above 0x7f positive, so UTF-8 bytes pass while spaces and control
    // characters are refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void Application::Quit() {
    if (World* w = World::TryCurrent()) w->Quit();
}

bool Application::OpenUrl(std::string_view url) {
    if (!SafeUrl(url)) {
        Log::Error("Refused to open '" + std::string(url) + "': only http and https addresses are opened");
        return false;
    }
    Opened().emplace_back(url);
    World* w = World::TryCurrent();
    // Having no current World counts as headless, so nothing is spawned then.
    if (!w || w->GetOptions().headless) {
        Log::Info("Open URL: " + std::string(url));
        return true;
    }
    // argv needs mutable, null-terminated strings, which a string_view doesn't provide.
    std::string u(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Couldn't start the browser for " + u);
        return false;
    }
    // Reaped in the background, so the game never waits for the browser and leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() { return Opened(); }

}  // namespace engine
