/*
 * Sends each message to the installed sink, which replaces stderr output and sees info lines
 * whatever the verbose flag says, or else to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Built on first use, so logging works even while other files' statics are being initialised.
std::function<void(LogLevel, std::string_view)>& Sink() {
    static std::function<void(LogLevel, std::string_view)> sink;
    return sink;
}
bool g_verbose = false;
} // namespace

void SetLogSink(std::function<void(LogLevel, std::string_view)> sink) { Sink() = std::move(sink); }
void SetLogVerbose(bool verbose) { g_verbose = verbose; }

void Log(LogLevel level, std::string_view message) {
    if (auto& sink = Sink()) {
        sink(level, message);
        return;
    }
    if (level == LogLevel::Info && !g_verbose) return;
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // A string_view need not end in a null byte, so its length is passed.
    std::fprintf(stderr, "quiver: %s: %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

} // namespace engine
