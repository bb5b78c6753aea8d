#pragma once
// Every file the game writes (screenshots, dumps, records, shared pictures, caches) goes through
// here: the bytes go to a temp file beside the target, every write, the fsync and the close are
// checked, and only then is the temp file renamed over the target. The target must be a regular
// file or not exist yet; anything else (a directory, a symbolic link, a device, a FIFO) is refused
// untouched. On any failure the temp file is removed and the target is left as it was.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Returns false with a readable reason in `error` (naming the path) on failure. A replaced file
// keeps its mode; a new file gets `mode` less the umask, or 0600 inside the private directory.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                     unsigned mode = 0666);

// What stands at `path` when it is not a plain file: "" for a regular file or nothing at all,
// otherwise "a directory", "a FIFO", "a symbolic link", "a device", "a socket", or why it cannot be
// looked at. Only looks (lstat), so a FIFO cannot block and a link is not followed.
std::string NotARegularFile(const std::filesystem::path& path);

// Opens `path` for reading without blocking on a FIFO or a device, and only when it is a regular
// file (a link to one is followed). Returns the descriptor (blocking again) and its size, or -1
// with `error` naming the path and the reason.
int OpenRegularForReading(const std::filesystem::path& path, uintmax_t& size, std::string* error);

// The whole of a regular file (as OpenRegularForReading opens it) into `out`, refusing one larger
// than `maxBytes`; false with `error` naming the path and the reason.
bool ReadRegularFile(const std::filesystem::path& path, std::string& out, uintmax_t maxBytes,
                     std::string* error);

// The directory (the data directory) where new files are made 0600; empty for none.
void SetPrivateDirectory(const std::filesystem::path& dir);

// The same, written as it goes: Open() checks the target and makes the temp file, Append() buffers
// and writes, Commit() renames it into place. A write that fails is kept and reported by Commit();
// a writer dropped without Commit() leaves the target as it was.
class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::filesystem::path& target, std::string* error, unsigned mode = 0666);
    void Append(std::string_view bytes);
    bool Commit(std::string* error);
    bool isOpen() const { return fd_ >= 0; }

  private:
    static constexpr size_t kBuffer = 1 << 16;
    bool Flush();
    void Abandon();
    std::filesystem::path target_, dir_;
    std::string tmp_, buffer_, failure_;
    int fd_ = -1;
};

enum class MakeDirResult {
    Ok,           // the directory is there (made now, or already)
    NotDirectory, // the path, or a directory on it, exists and is something else
    Failed,       // could not be made (permissions, read-only file system, ...)
};
// Makes `dir` and the missing directories above it with `mode` exactly (whatever the umask). Only
// what it makes has its mode set: an existing directory, or anything else, keeps its own.
MakeDirResult MakeDirectories(const std::filesystem::path& dir, unsigned mode, std::string* error);

} // namespace engine
