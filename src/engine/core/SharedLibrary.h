#pragma once
// A system library opened while the game runs, for the big ones only some runs use (video
// decoding, the network): linked into the game, they would be loaded and linked at every start.
// A library stays open for the rest of the run once opened.
#include <string>

namespace engine {

class SharedLibrary {
  public:
    // Opens `fileName` (a name the system's loader finds, like "libcurl.so.4").
    explicit SharedLibrary(const std::string& fileName);

    // Sets `function` to the library's `symbol`; a missing one leaves it null and the library
    // not Ok().
    template <class Function>
    void Bind(const char* symbol, Function& function) {
        function = reinterpret_cast<Function>(Find(symbol));
    }

    // The library opened and had every function asked for; otherwise Error() says what failed
    // first.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    void* Find(const char* symbol);

    void* handle_ = nullptr;
    std::string fileName_;
    std::string error_;
};

}  // namespace engine
