#pragma once
// Writing a whole file so that it is either the old one or the new one, never half written.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

// Writes `text` to a temporary file beside `path` (created with `mode`), syncs it to the disk and
// renames it over `path`. On failure the temporary file is removed, `path` is left as it was and,
// when `error` is given, it says which file failed and why.
bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode = 0644,
                         std::string* error = nullptr);

}  // namespace engine
