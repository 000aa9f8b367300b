#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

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

}  // namespace engine
