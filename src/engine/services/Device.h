#pragma once
// The device's identifier: random, made once and kept in the data folder (device-id), so it is
// stable per install and says nothing about the machine.
#include <string>

namespace engine {

class Device {
  public:
    static constexpr const char* FileName = "device-id";
    // Read from the data folder, or made and written there the first time. When it cannot be
    // written, the run keeps the one it made (logged as a warning).
    static std::string UniqueIdentifier();
    // `bytes` bytes from the system's random source, written as twice as many lower-case hex digits.
    static std::string RandomHex(size_t bytes);
    // Writes `text` to `path` atomically (temporary file, fsync, rename), readable by the owner only.
    static bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error);
};

}  // namespace engine
