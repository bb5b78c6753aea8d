/*
 * Takes an exclusive advisory flock on a file and keeps the open descriptor for as long as the
 * lock is held. Acquire first drops whatever this object already holds, then checks the path,
 * opens it, checks the opened file again and locks it. The descriptor is stored only after the
 * last step succeeds, so held() stays false after any failed attempt.
 */
#include "engine/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/SafeFile.h"

namespace engine {

FileLock::Result FileLock::Acquire(const std::filesystem::path& file, std::string* error) {
    Release();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return Result::Failed;
    };
    if (std::string what = NotARegularFile(file); !what.empty()) {
        // A text that starts with "cannot" is passed on unchanged as Failed; any other text names
        // what stands at the path and is built into a sentence.
        bool unseen = what.rfind("cannot", 0) == 0;
        if (error) *error = unseen ? what : file.string() + " is " + what + ", not a lock file";
        return unseen ? Result::Failed : Result::NotAFile;
    }
    // Non-blocking open, so that a FIFO swapped in meanwhile cannot hang the start.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    // With O_NOFOLLOW a symbolic link fails with ELOOP, and a directory opened for writing with
    // EISDIR.
    if (fd < 0 && (errno == ELOOP || errno == EISDIR)) {
        if (error) *error = file.string() + " is not a regular file, not a lock file";
        return Result::NotAFile;
    }
    if (fd < 0) return fail("cannot open " + file.string() + ": " + std::strerror(errno));
    struct stat st {};
    // Checks the descriptor itself, since the path may have changed after the first look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = file.string() + " is not a regular file, not a lock file";
        return Result::NotAFile;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        return fail("cannot lock " + file.string() + ": " + std::strerror(err));
    }
    fd_ = fd;
    return Result::Locked;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // closing the only descriptor releases the lock
    fd_ = -1;
}

} // namespace engine
