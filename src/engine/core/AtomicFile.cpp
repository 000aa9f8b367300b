/*
 * Builds the new content under a second name and moves it into place as the last step, so a
 * failure earlier never touches the target.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/FileIO.h"

namespace engine {

bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode, std::string* error) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const std::string& file) {
        if (error) *error = file + ": " + std::strerror(errno);
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail(tmp);
    // Synced before the rename, as otherwise a crash could leave the new name on data that never
    // reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) fail(tmp);
    // Closing can report a late write error; an earlier error keeps its own message.
    if (::close(fd) != 0 && ok) ok = fail(tmp);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = fail(path);
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace engine
