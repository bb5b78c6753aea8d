#pragma once
// Inside the preferences store: the SQLite connection with its prepared statements, and the
// checkpoint worker with its own connection. Only Prefs*.cpp include this.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/prefs/Prefs.h"

namespace engine {
namespace prefs_detail {

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

std::string ErrorText(sqlite3* db, int rc);
// Runs `sql` to the end, handing each row to `row`. On failure `why` gets the reason.
int Exec(sqlite3* db, const char* sql, std::string& why, const std::function<void(sqlite3_stmt*)>& row = {});
int Exec(sqlite3* db, const char* sql);
sqlite3* OpenConnection(const std::string& name, int flags, std::string& why);
// Closes without folding the WAL into the file, which leaves a bad file exactly as it was found.
void CloseUntouched(sqlite3* db);

// Values in other forms than their type (PrefsValues.cpp).
std::optional<int64_t> IntFromText(std::string_view text); // "1", " -5 ", "[1]"
std::optional<int64_t> IntFromReal(double d);              // 1.0, not 1.5
std::optional<double> NumberFromText(std::string_view text);
bool FitsInt32(int64_t v);
bool FitsFloat(double d);
std::optional<int32_t> AsInt(const Prefs::Value& v); // a held value of another type, read as an int
std::optional<float> AsFloat(const Prefs::Value& v);
// The shortest decimal that reads back as the same float, so that other tools show 0.1.
double StoredDouble(float f);
void AppendIntList(std::string& out, const std::vector<int32_t>& list);

} // namespace prefs_detail

struct Prefs::Db {
    sqlite3* conn;
    std::string file;
    int autoPages;
    bool foldOnCommit = false;
    prefs_detail::Statement begin, commit, rollback, upsert, erase, eraseAll;
    std::string scratch; // encoded int lists, reused from commit to commit
    int walPages = 0;    // WAL size after the last commit (frame thread)
    int backstopPages = 0;
    std::chrono::steady_clock::time_point busySince;

    // Checkpoints run on a second connection, from the worker thread or from Checkpoint().
    std::mutex sideMutex;
    sqlite3* side = nullptr;
    std::mutex workerMutex;
    std::condition_variable wake;
    std::thread worker;
    bool wanted = false, stopping = false, workerFailed = false;

    Db(sqlite3* c, std::string f, int pages) : conn(c), file(std::move(f)), autoPages(pages) {}
    ~Db();

    bool Prepare(std::string& why);
    struct FoldResult {
        bool complete = false;
        int folded = 0; // WAL pages copied into the main file so far
    };
    FoldResult Fold();
    // Folds the whole WAL and cuts the file to nothing, on the frame thread: the way out of a full
    // disk, where the WAL's own space is what the failed commit needs.
    bool MakeRoom();
    void Backstop();
    void Want();
    void RunWorker();
    void StopWorker();
    static int OnWalCommit(void* self, sqlite3*, const char*, int pages);
    static int OnBusy(void* self, int attempts);
};

} // namespace engine
