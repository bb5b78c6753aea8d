#pragma once
// The promotion's cache in $XDG_CACHE_HOME/quiver (else ~/.cache/quiver): the last good
// configuration document, and the pictures and video by the address they came from. Written only
// through the one file writer (whole files, 0600, in a directory made 0700); a file that does not
// read back as what it should be is ignored and replaced by the next good download.
#include <filesystem>
#include <optional>
#include <string>

namespace game::promocache {

std::filesystem::path Dir(); // empty when there is no cache directory
std::filesystem::path DocumentPath();
// "promo-<hash of the address>.<kind>"; empty when there is no cache directory.
std::filesystem::path PathFor(const std::string& address, const char* kind);

// The file's bytes when it is a regular file of at most maxBytes.
std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes);
// False with a reason on failure; safe from any thread.
bool Write(const std::filesystem::path& path, const std::string& bytes, std::string* error);
void Remove(const std::filesystem::path& path);

} // namespace game::promocache
