#pragma once
// An advisory lock on a file, held for as long as the object lives: how one copy of the game keeps
// a data directory to itself. The lock goes with the process, so a crashed copy never leaves the
// directory locked.
#include <filesystem>
#include <string>

namespace engine {

class FileLock {
  public:
    enum class Result {
        Locked, // this object holds the lock
        Busy,   // another process holds it
        NotAFile, // something else stands at the path: a directory, FIFO, link... (see error)
        Failed,   // the lock file cannot be made or locked (see error)
    };
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens (creating it 0600 if missing) and locks `file` without waiting. The file is left in place
    // afterwards: removing it would let a third copy lock a new file while a second holds the old.
    Result Acquire(const std::filesystem::path& file, std::string* error);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace engine
