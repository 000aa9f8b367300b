/*
 * Makes and keeps the identifier of this install, and writes small owner-only files.
 * UniqueIdentifier answers from a per-run cache, else from the file in the data folder, else with
 * a new value from RandomHex that it stores through WritePrivateFile.
 */
#include "engine/services/Device.h"

#include <filesystem>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The identifier of this run and the folder it belongs to (tests change folders between runs).
struct Cached {
    std::string dir;
    std::string id;
};
// Built on first use, so it doesn't depend on the order in which the program's static objects are
// set up.
Cached& Cache() {
    static Cached c;
    return c;
}
const bool reset = (RegisterRunReset([] { Cache() = {}; }), true);

// Accepts exactly what RandomHex(16) gives: 32 digits, lower case only.
bool IsHex(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string Device::RandomHex(size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        // One byte gives two digits, high half first: 0xaf is written as "af".
        unsigned v = rd() & 0xff;
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

bool Device::WritePrivateFile(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // `ec` keeps this call from throwing; the outcome reported is that of the write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, text, 0600, &error);
}

std::string Device::UniqueIdentifier() {
    const std::string dir = Store::Instance().DataDir();
    Cached& c = Cache();
    if (!c.id.empty() && c.dir == dir) return c.id;
    const std::string path = (std::filesystem::path(dir) / FileName).string();
    std::string id;
    id = FirstLine(ReadFileBounded(path, MaxSmallDataFileBytes).text);
    if (!IsHex(id)) {
        // An empty first line, as on a first run, is replaced without a warning.
        if (!id.empty()) Log::Warning(path + " does not hold a device identifier; a new one is made");
        id = RandomHex(16);
        std::string error;
        if (!WritePrivateFile(path, id + "\n", error))
            Log::Warning("The device identifier couldn't be kept (" + error + "); this run uses a new one");
    }
    c = {dir, id};
    return id;
}

}  // namespace engine
