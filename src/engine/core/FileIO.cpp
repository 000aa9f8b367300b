#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

FileRead ReadFileBounded(const std::string& path, size_t limit) {
    FileRead r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.missing = errno == ENOENT || errno == ENOTDIR;  // nothing there, or a file on the way
        r.error = std::strerror(errno);
        return r;
    }
    // One byte past the limit is enough to know the file is over it.
    char chunk[16384];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = std::strerror(errno);
            break;
        }
        if (n == 0) {
            r.ok = true;
            break;
        }
        // A file that fills the first chunk gets room for all of it, so that a scene of some
        // hundred kilobytes is not copied again each time the text grows; the reads still decide
        // what the file holds.
        struct stat info {};
        if (r.text.empty() && n == static_cast<ssize_t>(sizeof chunk) && ::fstat(fd, &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_size > 0)
            r.text.reserve(std::min(static_cast<size_t>(info.st_size), limit));
        if (r.text.size() + static_cast<size_t>(n) > limit) {
            r.error = "the file is larger than " + SizeText(limit) + ", more than such a file ever holds";
            break;
        }
        r.text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!r.ok) r.text.clear();
    return r;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool WriteAll(int fd, std::string_view bytes) {
    for (size_t off = 0; off < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;  // a write that takes nothing would take nothing again
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace engine
