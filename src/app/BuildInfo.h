#pragma once
// Which build this is: the version and the commit it was built from (cmake/BuildInfo.cmake writes
// them at every build). A record carries the build id, since another build may play it another way.
#include <string>

namespace app {

namespace build {
extern const char* const kVersion; // "0.1.0"
extern const char* const kCommit;  // 12 hex digits, or "unknown" outside a git checkout
extern const bool kModified;       // built from a tree with uncommitted changes
} // namespace build

// "0.1.0+80199a2c1e4f", with ".modified" when the tree had uncommitted changes.
std::string BuildId();
// What --version prints: "quiver 0.1.0 (commit 80199a2c1e4f)\n".
std::string VersionText();

} // namespace app
