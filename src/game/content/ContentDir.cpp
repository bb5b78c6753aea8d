/*
 * Settles on one content folder by testing candidates on disk in a fixed order. Each rejected
 * place is noted with its reason, so a failed search can be reported in a single message.
 * FindContentDir takes the override and the binary's folder as arguments, while ContentDir gathers
 * both from the process and keeps the answer.
 */
#include "game/content/ContentDir.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/SafeFile.h"
#include "game/content/ContentError.h"

#ifndef QUIVER_CONTENT_FROM_BINARY
#error "QUIVER_CONTENT_FROM_BINARY must name the content folder relative to the binary's folder"
#endif

namespace game {
namespace {

// "" when `dir` holds content, else why not.
std::string WhyNotContent(const std::filesystem::path& dir) {
    // The error_code overloads return false on a failed query instead of throwing, so an
    // unreadable path becomes a reason like the others.
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return "missing";
    if (!std::filesystem::is_directory(dir, ec)) return "not a folder";
    const std::filesystem::path data = dir / "data";
    if (!std::filesystem::is_directory(data, ec)) return "no data/ folder in it";
    // Listing a folder takes read permission and opening files inside it takes execute permission,
    // so both are tested.
    if (::access(data.c_str(), R_OK | X_OK) != 0) return "data/ cannot be read";
    return "";
}

std::filesystem::path ExecutableDir() {
    // SDL reads /proc/self/exe (and the like elsewhere); it needs no SDL_Init.
    std::filesystem::path dir;
    // SDL hands over the string, so it is copied and then freed. On null the path stays empty,
    // which FindContentDir checks for.
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}

} // namespace

const char* ContentDirFromBinary() { return QUIVER_CONTENT_FROM_BINARY; }

std::string ContentSearch::Message() const {
    std::string text = "none found; looked in ";
    for (size_t i = 0; i < looked.size(); ++i) text += (i ? ", " : "") + looked[i];
    return text;
}

ContentSearch FindContentDir(const std::string& overrideDir, const std::filesystem::path& executableDir) {
    ContentSearch s;
    auto consider = [&](const std::filesystem::path& dir, const std::string& label) {
        // Collapses dot-dot steps textually: /opt/q/bin/../share/quiver is tested and reported as
        // /opt/q/share/quiver.
        const std::filesystem::path clean = dir.lexically_normal();
        if (std::string why = WhyNotContent(clean); !why.empty()) {
            s.looked.push_back(label + clean.string() + " (" + why + ")");
            return false;
        }
        s.found = clean;
        return true;
    };
    if (!overrideDir.empty()) {
        consider(std::filesystem::absolute(overrideDir), "QUIVER_CONTENT_DIR=");
        return s;
    }
    if (executableDir.empty()) {
        s.looked.push_back("the folder of the running binary (not known)");
        return s;
    }
    if (consider(executableDir / QUIVER_CONTENT_FROM_BINARY, "")) return s;
    // A build folder names the source tree's assets/ in a file beside the binary; never installed.
    const std::filesystem::path note = executableDir / kBuildContentFile;
    std::string text;
    std::string line;
    // Without a newline, find gives npos and substr keeps the whole text.
    if (engine::ReadRegularFile(note, text, 1 << 16, nullptr)) line = text.substr(0, text.find('\n'));
    if (!line.empty())
        consider(line, "");
    else
        s.looked.push_back(note.lexically_normal().string() + " (no such build-folder file)");
    return s;
}

const std::filesystem::path& ContentDir() {
    // If the lambda throws, the static stays unset and the next call searches again.
    static const std::filesystem::path dir = [] {
        const char* env = std::getenv("QUIVER_CONTENT_DIR");
        ContentSearch s = FindContentDir(env ? env : "", ExecutableDir());
        if (!s.found) throw ContentError("the game's content folder", "", "", s.Message());
        return *s.found;
    }();
    return dir;
}

std::string ContentPath(const std::string& relative) { return (ContentDir() / relative).string(); }

} // namespace game
