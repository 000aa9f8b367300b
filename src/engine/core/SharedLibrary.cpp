#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>
#include <vector>

namespace engine {

SharedLibrary::SharedLibrary(const std::string& fileName) : fileName_(fileName) {
    // Local: its names don't join the ones every later lookup of the process searches.
    handle_ = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : fileName + " couldn't be opened";
    }
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address && Ok()) error_ = fileName_ + " has no function " + symbol;
    return address;
}

namespace {
std::vector<void (*)()>& EarlyLoads() {
    static std::vector<void (*)()> loads;
    return loads;
}
}  // namespace

void RegisterEarlyLibrary(void (*load)()) { EarlyLoads().push_back(load); }

EarlyLibraries::EarlyLibraries() {
    try {
        thread_ = std::thread([loads = EarlyLoads()] {
            for (auto load : loads) load();
        });
    } catch (const std::system_error&) {
        // No thread: each library loads at its first use.
    }
}

EarlyLibraries::~EarlyLibraries() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace engine
