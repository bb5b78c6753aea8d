/*
 * Gives the tests a scratch directory, a record of log lines, direct access to the store's file
 * and a way to run checks in another process. The objects clean up in their destructors, so their
 * order of declaration matters: a TempDir goes first, so that stores and connections in it close
 * before it is deleted. The file helpers return a value that fails a comparison, such as -1 or an
 * error row, instead of throwing. For checks that need an unprivileged user, LendToChild hands the
 * directory over, InChild runs the body, and EXPECT_CHILD_OK turns its report into a test result.
 */
#pragma once
// What the preferences store's tests share: temp dirs, log capture, a plain sqlite3 view of the
// file, and child processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace prefs_test {

namespace fs = std::filesystem;
using namespace engine;

// Used both to plant a table and as the exact text expected from the store.
inline constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
// Serves as both the user id and the group id.
inline constexpr uid_t kNobody = 65534;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quiver-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a buffer it can
        // change.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // Tests take write permission away; give it back so that the directory can go.
        std::error_code ec;
        ::chmod(path.c_str(), 0700);
        // The walk visits a directory before entering it, so each one is opened up before its
        // contents are listed.
        for (auto& e : fs::recursive_directory_iterator(path, ec))
            if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0700);
        fs::remove_all(path, ec);
    }
    fs::path File() const { return path / "prefs.sqlite3"; }
};

// The sink holds a pointer to this object, so the object must stay where it is while it captures.
// Captures do not nest: the end of an inner one also removes the outer one's sink.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        SetLogSink([this](LogLevel level, std::string_view m) { lines.emplace_back(level, std::string(m)); });
    }
    ~LogCapture() { SetLogSink({}); }
    int Count(LogLevel level) const {
        int n = 0;
        for (auto& [l, m] : lines) n += l == level;
        return n;
    }
    bool Mentions(const std::string& text) const {
        for (auto& [l, m] : lines)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

// A plain sqlite3 connection: what another tool sees of the file.
struct Raw {
    sqlite3* db = nullptr;
    // Creates the file when it is missing, so a test can plant a store before Prefs opens it.
    explicit Raw(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Raw() { sqlite3_close_v2(db); }
    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Every row, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* s = nullptr;
        // A statement that does not compile gives one row with sqlite's message, so the failed
        // comparison shows the reason.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return {{"error", sqlite3_errmsg(db)}};
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                // The text pointer is valid only until the next step, so it is copied into the
                // row.
                row.push_back(t ? t : "NULL");
            }
        }
        sqlite3_finalize(s);
        return rows;
    }
    // The first column of the first row, or an empty string when there are no rows.
    std::string One(const std::string& sql) {
        auto rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? "" : rows[0][0];
    }
};

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Gives -1 when the path cannot be examined, which equals no real mode.
inline int ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

inline std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    // Matches the whole name: eight digits, six digits and an optional number for names that
    // collide. A "-wal" companion therefore does not match.
    static const std::regex name(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Runs `body` in a forked child and returns its report: empty when every check passed, "SKIP: ..."
// when it could not run. With `unprivileged` a root parent's child drops to nobody, since root
// writes through any permission bits.
inline std::string InChild(const std::function<std::string()>& body, bool unprivileged = false) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        // The group goes first, because after setuid the process may no longer change it.
        if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            report = "SKIP: cannot drop privileges";
        else
            report = body();
        // The pipe carries the report, since the child's memory is not shared with the parent.
        // _exit then ends the child without running the parent's exit handlers a second time.
        ssize_t ignored = ::write(fds[1], report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    // Reads until the child's end closes, and does so before waitpid: a child blocked on a full
    // pipe would otherwise never exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash makes the report non-empty even if the child wrote nothing.
    if (!WIFEXITED(status)) report += "child died with signal " + std::to_string(WTERMSIG(status));
    return report;
}

// Collects failures as text for InChild to return, because a gtest failure recorded in the child
// would not reach the parent.
struct Checks {
    std::string failures;
    void operator()(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

// A temp dir the unprivileged child of InChild can use.
inline void LendToChild(const TempDir& dir) {
    // Only root's child changes user, so otherwise the directory already has the right owner.
    if (::geteuid() == 0 && ::chown(dir.path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown";
}

// Evaluates the report once, since that may fork a child. GTEST_SKIP returns from the enclosing
// function, so this belongs directly in a test body.
#define EXPECT_CHILD_OK(report)                                                                              \
    do {                                                                                                     \
        std::string r_ = (report);                                                                           \
        if (r_.rfind("SKIP", 0) == 0) GTEST_SKIP() << r_;                                                    \
        EXPECT_EQ("", r_);                                                                                   \
    } while (0)

} // namespace prefs_test
