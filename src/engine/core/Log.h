#pragma once
// The log: info, warning and error lines to stderr as "[level] text", the text exactly as
// the game writes it. Tests capture the lines instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Number of error lines written since start (for --fail-on-error).
    static int ErrorCount();

    // Captures every line into `sink` while set; stderr printing stays on unless `quiet`.
    static void SetCapture(std::vector<LogLine>* sink, bool quiet = true);
    static void ResetCounts();
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
