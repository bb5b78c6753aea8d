#pragma once
// Every file the game writes (screenshots, dumps, records, shared pictures, caches) goes through
// here: the bytes go to a temp file beside the target, every write, the fsync and the close are
// checked, and only then is the temp file renamed over the target. The target must be a regular
// file or not exist yet; anything else (a directory, a device, a FIFO) is refused untouched. On any
// failure the temp file is removed and the target is left as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Returns false with a readable reason in `error` (naming the path) on failure.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error);

} // namespace engine
