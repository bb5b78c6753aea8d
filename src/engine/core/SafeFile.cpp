#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

std::string Reason(const std::filesystem::path& p, const char* doing, int err) {
    return "cannot " + std::string(doing) + " " + p.string() + ": " + std::strerror(err);
}

} // namespace

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    if (target.empty() || target.filename().empty()) return Fail(error, "no file name given");
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Fail(error, "refusing to write " + target.string() + ": it is not a regular file");
    } else if (errno != ENOENT) {
        return Fail(error, Reason(target, "inspect", errno));
    }

    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string name = target.filename().string();
    std::string tmp = (dir / ".").string();
    tmp.append(name).append(".XXXXXX");
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return Fail(error, Reason(target, "create a temporary file for", errno));

    auto abandon = [&](const char* doing, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, Reason(target, doing, err));
    };

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // mkstemp makes 0600; files we hand to the player should read like any other file of theirs.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) return abandon("set the mode of", errno);
    if (::fsync(fd) != 0) return abandon("flush", errno);
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0) return abandon("close", errno);

    // Check again right before the rename: something may have appeared at the target meanwhile.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        ::unlink(tmp.c_str());
        return Fail(error, "refusing to write " + target.string() + ": it is not a regular file");
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon("rename onto", errno);
    return true;
}

} // namespace engine
