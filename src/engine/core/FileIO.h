#pragma once
// Reading and writing whole files that come from outside the game (content, scripts, the store,
// a screenshot's path). Reads are bounded: an endless file (/dev/zero) or one far larger than its
// kind ever is is refused once it passes the limit, instead of filling the memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Limits by kind of file, far above what the game itself ever writes or ships.
inline constexpr size_t MaxContentFileBytes = 16u << 20;    // a scene, template, data or clip
inline constexpr size_t MaxInputScriptBytes = 4u << 20;     // --input
inline constexpr size_t MaxPictureSettingsBytes = 64u << 10;  // <picture>.png.json
inline constexpr size_t MaxStoreFileBytes = 16u << 20;      // prefs.json
inline constexpr size_t MaxSmallDataFileBytes = 4u << 10;   // one line kept in the data folder

struct FileRead {
    bool ok = false;
    bool missing = false;  // there is no such file (as opposed to one that can't be read)
    std::string text;
    std::string error;  // why it wasn't read: the system's reason, or that it is too large
};

// The whole file at `path` when it holds at most `limit` bytes.
FileRead ReadFileBounded(const std::string& path, size_t limit);

// The text before the first line break (all of it when there is none).
std::string FirstLine(const std::string& text);

// Writes all of `bytes` to the open file `fd`, going on after interrupted or partial writes;
// false on failure, with errno saying why.
bool WriteAll(int fd, std::string_view bytes);

// Writes `bytes` to `path` in place (created or emptied first), checking every write and the
// close, so a full disk or a file that can't take them is reported. For a file the player names;
// the game's own files are written with WriteFileAtomically. `error` says why it failed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
