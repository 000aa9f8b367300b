#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const std::string& fileName, std::string& error) {
    fileName_ = fileName;
    // Local: its names don't join the ones every later lookup of the process searches.
    handle_ = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = why ? why : fileName + " couldn't be opened";
        return false;
    }
    return true;
}

void* SharedLibrary::Find(const char* symbol, std::string& error) {
    if (!handle_) {
        error = fileName_ + " is not open";
        return nullptr;
    }
    void* address = dlsym(handle_, symbol);
    if (!address) error = fileName_ + " has no function " + symbol;
    return address;
}

}  // namespace engine
