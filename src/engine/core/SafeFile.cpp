/*
 * Reads and writes regular files through raw POSIX calls and turns failures into text that names
 * the path. A write goes through AtomicFileWriter: Open creates the temp file, Append gathers
 * bytes, Flush pushes them to the descriptor, and Commit syncs, closes and renames. The writer's
 * progress lives in fd_, tmp_ and failure_, and Abandon uses the first two to undo a half-done
 * write from whatever point it reached. The private directory is process-wide state behind a
 * mutex, set by one function and consulted by Open.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

std::string Reason(const std::filesystem::path& p, const char* doing, int err) {
    return "cannot " + std::string(doing) + " " + p.string() + ": " + std::strerror(err);
}

std::string NotRegular(const std::filesystem::path& p) {
    return "refusing to write " + p.string() + ": it is not a regular file";
}

// Opens a new temp file beside the target. O_EXCL with our own name rather than mkstemp, so that
// the kernel applies the umask to `mode` (mkstemp makes 0600, and reading the umask is not
// thread-safe).
int CreateTemp(const std::filesystem::path& dir, const std::string& name, unsigned mode, std::string& tmp) {
    // The process id separates processes and the counter separates writers within one: for
    // save.dat in process 4321 with the counter at 7 the name is .save.dat.4321-7.tmp.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp =
            (dir / ("." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp"))
                .string();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only a name already taken is worth another try; other errors go back at once with errno
        // intact for Open to report.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::mutex privateMutex;
std::filesystem::path privateDir;

// Compares whole path components, so with /a/b as the private directory /a/b/c is inside it but
// /a/bc is not. Both sides are in canonical form, which keeps links and dot-dot parts from hiding
// a match.
bool InPrivateDirectory(const std::filesystem::path& dir) {
    std::lock_guard lock(privateMutex);
    if (privateDir.empty()) return false;
    std::error_code ec;
    const std::filesystem::path at = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
    if (ec) return false;
    auto mismatch = std::mismatch(privateDir.begin(), privateDir.end(), at.begin(), at.end());
    return mismatch.first == privateDir.end();
}

// After a rename the directory entry is what must reach the disk; a failure here cannot undo the
// rename, so it is not reported.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string NotARegularFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : Reason(path, "inspect", errno);
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        return "";
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a FIFO";
    case S_IFLNK:
        return "a symbolic link";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a regular file";
    }
}

int OpenRegularForReading(const std::filesystem::path& path, uintmax_t& size, std::string* error) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        Fail(error, Reason(path, "read", errno));
        return -1;
    }
    struct stat st {};
    // fstat looks at the descriptor, not the path, so the file checked is the file later read even
    // if the name is moved meanwhile.
    if (::fstat(fd, &st) != 0) {
        Fail(error, Reason(path, "inspect", errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(error, path.string() + " is not a regular file");
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = static_cast<uintmax_t>(st.st_size);
    return fd;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& out, uintmax_t maxBytes,
                     std::string* error) {
    uintmax_t size = 0;
    int fd = OpenRegularForReading(path, size, error);
    if (fd < 0) return false;
    if (size > maxBytes) {
        ::close(fd);
        Fail(error, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    // Up to here `out` is untouched; a failure further down leaves the part read so far in it.
    out.clear();
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, Reason(path, "read", errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) { // it grew since it was opened
            ::close(fd);
            Fail(error, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Resolves the path before taking the lock. An empty path, or one that cannot be resolved, leaves
// no private directory set.
void SetPrivateDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path canonical =
        dir.empty() ? dir : std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
    std::lock_guard lock(privateMutex);
    privateDir = ec ? std::filesystem::path() : canonical;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

// Tests the descriptor and the temp name apart, because Commit closes the file before the rename
// and may then have just the name to remove. After a successful Commit both are unset and nothing
// is deleted.
void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    fd_ = -1;
    tmp_.clear();
    buffer_.clear();
}

bool AtomicFileWriter::Open(const std::filesystem::path& target, std::string* error, unsigned mode) {
    Abandon();
    failure_.clear();
    if (target.empty() || target.filename().empty()) return Fail(error, "no file name given");
    struct stat st {};
    const bool replacing = ::lstat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode)) return Fail(error, NotRegular(target));
    if (!replacing && errno != ENOENT) return Fail(error, Reason(target, "inspect", errno));

    target_ = target;
    dir_ = target.parent_path();
    // A bare file name has no parent path; the temp file must still share the target's directory,
    // since rename does not cross file systems.
    if (dir_.empty()) dir_ = ".";
    fd_ = CreateTemp(dir_, target.filename().string(), mode & 07777, tmp_);
    if (fd_ < 0) {
        // After a failed create the name may belong to someone else's file, so it is forgotten
        // before Abandon could unlink it.
        tmp_.clear();
        return Fail(error, Reason(target, "create a temporary file for", errno));
    }
    // The new file takes the place of the old one, so it keeps the old one's mode (a private file
    // stays private, whatever the umask); a new one in the private directory is the player's alone.
    if (replacing)
        ::fchmod(fd_, st.st_mode & 07777);
    else if (InPrivateDirectory(dir_))
        ::fchmod(fd_, 0600);
    return true;
}

// Returns nothing: after a failed write further bytes are dropped, and Commit reports the first
// reason.
void AtomicFileWriter::Append(std::string_view bytes) {
    if (fd_ < 0 || !failure_.empty()) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBuffer) Flush();
}

bool AtomicFileWriter::Flush() {
    if (fd_ < 0 || !failure_.empty()) return failure_.empty();
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    // write may take less than it was given: of 65536 bytes it may accept 40000, and the next turn
    // offers the other 25536.
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A zero result is treated as a full disk; repeating it could loop forever.
        if (n <= 0) {
            failure_ = Reason(target_, "write", n < 0 ? errno : ENOSPC);
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buffer_.clear();
    return failure_.empty();
}

bool AtomicFileWriter::Commit(std::string* error) {
    if (fd_ < 0) return Fail(error, failure_.empty() ? "no file is open" : failure_);
    auto abandon = [&](std::string why) {
        Abandon();
        return Fail(error, why);
    };
    if (!Flush()) return abandon(failure_);
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(fd_) != 0) return abandon(Reason(target_, "flush", errno));
    int closeResult = ::close(fd_);
    // Cleared before the result is looked at, so Abandon does not close the number a second time,
    // when another thread may own it.
    fd_ = -1;
    if (closeResult != 0) return abandon(Reason(target_, "close", errno));

    // Check again right before the rename: something may have appeared at the target meanwhile.
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return abandon(NotRegular(target_));
    if (::rename(tmp_.c_str(), target_.c_str()) != 0) return abandon(Reason(target_, "rename onto", errno));
    // The temp name is gone now; clearing it keeps the destructor from unlinking that path.
    tmp_.clear();
    SyncDirectory(dir_);
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                     unsigned mode) {
    AtomicFileWriter out;
    if (!out.Open(target, error, mode)) return false;
    out.Append(bytes);
    return out.Commit(error);
}

MakeDirResult MakeDirectories(const std::filesystem::path& dir, unsigned mode, std::string* error) {
    if (dir.empty()) {
        Fail(error, "no directory given");
        return MakeDirResult::Failed;
    }
    std::filesystem::path at;
    // Works from the top down: for a/b/c it looks at a, then a/b, then a/b/c, making what is
    // missing.
    for (const std::filesystem::path& part : dir) {
        at /= part;
        // stat, not lstat: a symbolic link to a directory is a directory to put things in.
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            Fail(error, at.string() + " is not a directory");
            return MakeDirResult::NotDirectory;
        }
        if (int err = errno; err != ENOENT) {
            Fail(error, Reason(at, "inspect", err));
            return err == ENOTDIR ? MakeDirResult::NotDirectory : MakeDirResult::Failed;
        }
        if (::mkdir(at.c_str(), mode & 07777) != 0) {
            int err = errno;
            if (err == EEXIST) { // made by someone else just now: look again
                if (::stat(at.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
                Fail(error, at.string() + " is not a directory");
                return MakeDirResult::NotDirectory;
            }
            Fail(error, Reason(at, "make the directory", err));
            return MakeDirResult::Failed;
        }
        // Ours: the umask must not loosen or tighten it. Open it without following links, so that
        // a link swapped in after mkdir is not what gets its mode changed.
        int fd = ::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, mode & 07777);
            ::close(fd);
        }
    }
    return MakeDirResult::Ok;
}

} // namespace engine
