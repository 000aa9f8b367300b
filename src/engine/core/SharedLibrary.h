#pragma once
// A system library opened while the game runs: the big ones only some runs use (video decoding,
// the network), and in a window the sound, picture and font libraries, loaded on a thread of their
// own while the window starts. Linked into the game, each would be loaded and linked before its
// first line runs. A library stays open for the rest of the run once opened.
#include <memory>
#include <string>
#include <thread>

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

// A new function table, filled by `Bind` from the library `fileName`; null with `error` set when
// the library or one of its functions is missing.
template <class Table, void (*Bind)(SharedLibrary& library, Table& table)>
Table* BindTable(const char* fileName, std::string& error) {
    auto table = std::make_unique<Table>();
    SharedLibrary library(fileName);
    Bind(library, *table);
    if (!library.Ok()) {
        error = library.Error();
        return nullptr;
    }
    return table.release();
}

// The function table `Load` fills from its libraries (null with `error` set when one is missing),
// made on the first call, from whichever thread, and kept for the run: never destroyed, so that
// what the libraries made (a sound still playing, a font) can be given back to them at exit.
template <class Table, Table* (*Load)(std::string& error)>
const Table* LoadOnce(std::string& error) {
    struct Loaded {
        std::string error;
        const Table* table = Load(error);
    };
    static const Loaded* loaded = new Loaded();
    if (!loaded->table) error = loaded->error;
    return loaded->table;
}

// A library every run in a window needs soon after launch (sound, pictures, fonts) registers the
// function that loads it once a run (at static initialisation). EarlyLibraries runs them on a
// thread of its own while SDL starts the window and its renderer; a first use that comes while
// its library is still loading waits for it (each load is a function-local static), and a load
// that fails reports itself at first use, as it would without the early start.
void RegisterEarlyLibrary(void (*load)());

// Registers `Load` (a table's loader, as LoadOnce calls it) as an early library; its error, if
// any, is reported again at first use.
template <class Table, const Table* (*Load)(std::string& error)>
bool RegisterEarlyLibrary() {
    RegisterEarlyLibrary([] {
        std::string error;
        Load(error);
    });
    return true;
}

class EarlyLibraries {
  public:
    // Starts the thread. It only opens libraries and looks up their functions: no SDL call.
    EarlyLibraries();
    // Waits for the thread.
    ~EarlyLibraries();
    EarlyLibraries(const EarlyLibraries&) = delete;
    EarlyLibraries& operator=(const EarlyLibraries&) = delete;

  private:
    std::thread thread_;
};

}  // namespace engine
