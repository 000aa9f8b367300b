#include "engine/services/Device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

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
Cached& Cache() {
    static Cached c;
    return c;
}
const bool reset = (RegisterRunReset([] { Cache() = {}; }), true);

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
        unsigned v = rd() & 0xff;
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

bool Device::WritePrivateFile(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (!ok) error = tmp + ": " + std::strerror(errno);
    ::close(fd);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::string Device::UniqueIdentifier() {
    const std::string dir = Store::Instance().DataDir();
    Cached& c = Cache();
    if (!c.id.empty() && c.dir == dir) return c.id;
    const std::string path = (std::filesystem::path(dir) / FileName).string();
    std::string id;
    if (std::ifstream in(path); in) std::getline(in, id);
    if (!IsHex(id)) {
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
