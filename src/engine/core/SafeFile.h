#pragma once
// Every file the game writes (screenshots, dumps, records, shared pictures, caches) goes through
// here: the bytes go to a temp file beside the target, every write, the fsync and the close are
// checked, and only then is the temp file renamed over the target. The target must be a regular
// file or not exist yet; anything else (a directory, a symbolic link, a device, a FIFO) is refused
// untouched. On any failure the temp file is removed and the target is left as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Returns false with a readable reason in `error` (naming the path) on failure. A new file gets
// `mode` less the umask; a replaced file gets the same.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                     unsigned mode = 0666);

enum class MakeDirResult {
    Ok,           // the directory is there (made now, or already)
    NotDirectory, // the path, or a directory on it, exists and is something else
    Failed,       // could not be made (permissions, read-only file system, ...)
};
// Makes `dir` and the missing directories above it with `mode` exactly (whatever the umask). Only
// what it makes has its mode set: an existing directory, or anything else, keeps its own.
MakeDirResult MakeDirectories(const std::filesystem::path& dir, unsigned mode, std::string* error);

} // namespace engine
