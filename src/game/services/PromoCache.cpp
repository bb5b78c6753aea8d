/*
 * Keeps downloaded promotion files on disk under names derived from their addresses. DocumentPath
 * and PathFor build paths inside Dir, and Read, Write and Remove take them; an empty path stands
 * for no cache, and all three check for it.
 */
#include "game/services/PromoCache.h"

#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/core/SafeFile.h"
#include "game/services/ScreenShare.h"

namespace game::promocache {

namespace {

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

std::filesystem::path Dir() { return ShareCacheDir(); }

// Dir is checked first because joining an empty path with the name would give a relative one, in
// the working directory.
std::filesystem::path DocumentPath() {
    std::filesystem::path d = Dir();
    return d.empty() ? d : d / "promo-config.json";
}

std::filesystem::path PathFor(const std::string& address, const char* kind) {
    std::filesystem::path d = Dir();
    if (d.empty()) return d;
    char name[64];
    std::snprintf(name, sizeof name, "promo-%016llx.%s", static_cast<unsigned long long>(Fnv1a(address)), kind);
    return d / name;
}

// symlink_status does not follow links, so a link is refused even when it points at a regular
// file. An empty file gives an empty string, not nullopt.
std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

bool Write(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    if (path.empty()) {
        if (error) *error = "there is no cache directory";
        return false;
    }
    if (engine::MakeDirectories(path.parent_path(), 0700, error) != engine::MakeDirResult::Ok) return false;
    return engine::WriteFileAtomic(path, bytes, error, 0600);
}

// A file that is already gone or cannot be deleted is passed over silently.
void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

} // namespace game::promocache
