#pragma once
// Places where writing a file goes wrong, for the tests of the file writer and of the program's
// output: a temp dir, a full disk, FIFOs and devices standing where a file should go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace file_fixtures {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quiver-files-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The names in a directory, to show that nothing (a temp file) was left behind.
inline std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

inline mode_t KindOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// What stands at the target before the write; each must be left exactly as it was.
enum class Occupant { Fifo, Device, Directory, Symlink };

inline const char* Name(Occupant o) {
    switch (o) {
    case Occupant::Fifo:
        return "a FIFO";
    case Occupant::Device:
        return "a character device like /dev/full";
    case Occupant::Directory:
        return "a directory";
    case Occupant::Symlink:
        return "a symbolic link";
    }
    return "?";
}

// Makes the occupant at `p`; returns why it cannot (then the case is skipped).
inline std::string Make(Occupant o, const fs::path& p) {
    int rc = 0;
    switch (o) {
    case Occupant::Fifo:
        rc = ::mkfifo(p.c_str(), 0600);
        break;
    case Occupant::Device:
        rc = ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 7));
        break;
    case Occupant::Directory:
        rc = ::mkdir(p.c_str(), 0700);
        break;
    case Occupant::Symlink:
        WriteBytes(p.string() + ".real", "the link's own file");
        rc = ::symlink((p.filename().string() + ".real").c_str(), p.c_str());
        break;
    }
    return rc == 0 ? "" : std::string("cannot make ") + Name(o) + ": " + std::strerror(errno);
}

// True when the occupant is still what Make left.
inline bool Intact(Occupant o, const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return false;
    switch (o) {
    case Occupant::Fifo:
        return S_ISFIFO(st.st_mode);
    case Occupant::Device:
        return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 7);
    case Occupant::Directory:
        return S_ISDIR(st.st_mode) && fs::is_empty(p);
    case Occupant::Symlink:
        return S_ISLNK(st.st_mode) && ReadBytes(p.string() + ".real") == "the link's own file";
    }
    return false;
}

// A tmpfs of a few pages mounted at `path`, holding `old.txt` ("old bytes") and then filled to the
// last byte. `skip` says why it could not be made (no right to mount).
struct FullDisk {
    fs::path path;
    std::string skip;
    bool mounted = false;

    explicit FullDisk(const fs::path& at) : path(at) {
        fs::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k,mode=0755") !=
            0) {
            skip = std::string("cannot mount a small tmpfs to fill (") + std::strerror(errno) + ")";
            return;
        }
        mounted = true;
        WriteBytes(path / "old.txt", "old bytes");
        int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        char block[4096] = {};
        for (size_t size = sizeof block; fd >= 0 && size > 0; size /= 2)
            while (::write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        if (fd >= 0) ::close(fd);
    }
    ~FullDisk() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
};

// Runs `body` in a forked child as nobody when we are root (root writes through any permission bits)
// and returns its report: "" when it passed, "SKIP: ..." when it could not run.
inline std::string AsUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string report =
            ::setgid(65534) != 0 || ::setuid(65534) != 0 ? "SKIP: cannot drop privileges" : body();
        ssize_t ignored = ::write(fds[1], report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) report += "child died with signal " + std::to_string(WTERMSIG(status));
    return report;
}

} // namespace file_fixtures
