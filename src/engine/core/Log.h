#pragma once
// The engine's log: one line per call to stderr (and to a capture hook tests can install).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Tests capture log lines; pass an empty function to restore the default.
void SetLogSink(std::function<void(LogLevel, std::string_view)> sink);
// Info lines are dropped unless verbose (errors and warnings always print).
void SetLogVerbose(bool verbose);

} // namespace engine
