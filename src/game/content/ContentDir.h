#pragma once
// Where the authored content lives. The executable finds it relative to itself, so an installed or
// moved copy, or one built on another machine, reads its own: QUIVER_CONTENT_DIR when set (for
// development), else ../share/quiver beside the binary (installed), else the source tree's assets/
// named by the file a build folder keeps beside the binary. Resolved once, before anything loads.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ContentSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::string> looked; // every place tried, in order, with why it was passed over
    std::string Message() const;     // the start-up error when nothing was found
};

// Where an installed binary's content lies from its own folder ("../share/quiver" by default).
const char* ContentDirFromBinary();

// The beside-the-binary file a build folder writes: one line, the source tree's assets/.
inline constexpr const char* kBuildContentFile = "quiver-content-dir";

// A folder holds content when its data/ is a readable directory. `overrideDir` is the environment's
// value (empty: unset); when given it is the only place tried, so a wrong override never falls back.
ContentSearch FindContentDir(const std::string& overrideDir, const std::filesystem::path& executableDir);

// The folder of this launch (resolved on first use from the environment and the running binary);
// throws ContentError naming every place tried when there is none.
const std::filesystem::path& ContentDir();
// ContentDir() / relative, as text for the loaders.
std::string ContentPath(const std::string& relative);

} // namespace game
