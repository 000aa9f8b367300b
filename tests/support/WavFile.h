#pragma once
// A mono 16-bit WAV of `seconds` of a quiet tone, written by hand, for tests that need sounds of
// an exact length.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testing_support {

inline void WriteWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    auto frames = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.05) * 3000)));
}

}  // namespace testing_support
