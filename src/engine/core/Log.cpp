/*
 * Passes each line through one function that counts errors, copies the line to the capture list if
 * one is set, and prints it to stderr. Counter and capture settings are globals shared by all
 * callers.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Not owned: the list must outlive the capture, which a null sink ends.
std::vector<LogLine>* g_capture = nullptr;
bool g_quiet = false;
int g_errors = 0;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++g_errors;
    if (g_capture) g_capture->push_back({level, std::string(text)});
    // Quiet has no effect without a sink.
    if (!g_capture || !g_quiet) {
        // The explicit length is needed because a string_view may lack a terminator.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
int Log::ErrorCount() { return g_errors; }
void Log::ResetCounts() { g_errors = 0; }

void Log::SetCapture(std::vector<LogLine>* sink, bool quiet) {
    g_capture = sink;
    g_quiet = quiet;
}

}  // namespace engine
