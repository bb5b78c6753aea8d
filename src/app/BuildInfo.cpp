/*
 * Joins the build's version, commit and modified flag into a compact id and a line for people.
 */
#include "app/BuildInfo.h"

namespace app {

std::string BuildId() {
    return std::string(build::kVersion) + "+" + build::kCommit + (build::kModified ? ".modified" : "");
}

std::string VersionText() {
    return std::string("quiver ") + build::kVersion + " (commit " + build::kCommit +
           (build::kModified ? ", with uncommitted changes" : "") + ")\n";
}

} // namespace app
