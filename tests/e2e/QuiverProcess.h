#pragma once
#include <cstdlib>
// The real binary, run to the end or started in the background.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace quiver_process {

// A first launch takes its language from the locale: the tests that read the Chinese first launch
// set a Chinese locale for the copies they start, and put the old one back after.
class ChineseLocale {
  public:
    ChineseLocale() {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            had_[i] = old != nullptr;
            if (old) saved_[i] = old;
            ::unsetenv(kNames[i]);
        }
        ::setenv("LANG", "zh_CN.UTF-8", 1);
    }
    ~ChineseLocale() {
        for (int i = 0; i < 3; ++i) {
            if (had_[i])
                ::setenv(kNames[i], saved_[i].c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    bool had_[3] = {};
    std::string saved_[3];
};

struct Result {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

inline Result Run(const std::string& args) {
    std::string cmd = std::string(QUIVER_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The same, adding the output to `output`: the exit status, or -1 when it did not exit.
inline int RunQuiver(const std::string& args, std::string& output) {
    Result r = Run(args);
    output += r.output;
    return r.exitCode;
}

// Every saved key and its value as text, read straight from a data directory's file.
inline std::map<std::string, std::string> SavedValues(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// A copy running in the background, its output going to `log`.
struct Background {
    pid_t pid = -1;
    int status = 0;
    bool exited = false;

    Background(const std::vector<std::string>& args, const std::string& log) {
        std::vector<std::string> all{QUIVER_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (::posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Background() {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    bool Running() {
        if (pid <= 0 || exited) return false;
        if (::waitpid(pid, &status, WNOHANG) == pid) exited = true;
        return !exited;
    }
    // Asks it to quit as closing the window would (SDL turns SIGTERM into a quit) and waits.
    int Stop() {
        if (pid <= 0) return -1;
        if (!exited) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            exited = true;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace quiver_process
