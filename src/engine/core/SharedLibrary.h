#pragma once
// A system library opened while the game runs, for the big ones only some runs use (video
// decoding, the network): linked into the game, they would be loaded and linked at every start.
// A library stays open for the rest of the run once opened.
#include <string>

namespace engine {

class SharedLibrary {
  public:
    // Opens `fileName` (a name the system's loader finds, like "libcurl.so.4"); false with
    // `error` saying why.
    bool Open(const std::string& fileName, std::string& error);

    // Sets `function` to the library's `symbol`; false with `error` saying which is missing.
    template <class Function>
    bool Bind(const char* symbol, Function& function, std::string& error) {
        void* address = Find(symbol, error);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

  private:
    void* Find(const char* symbol, std::string& error);

    void* handle_ = nullptr;
    std::string fileName_;
};

}  // namespace engine
