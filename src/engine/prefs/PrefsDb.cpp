#include "engine/prefs/PrefsDb.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace prefs_detail {

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

int Exec(sqlite3* db, const char* sql, std::string& why, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement s(raw);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
            if (row) row(raw);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) why = ErrorText(db, rc);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    std::string ignored;
    return Exec(db, sql, ignored);
}

sqlite3* OpenConnection(const std::string& name, int flags, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000); // while opening only; commits wait microseconds at most
    return db;
}

void CloseUntouched(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

} // namespace prefs_detail

using namespace prefs_detail;

bool Prefs::Db::Prepare(std::string& why) {
    auto prepare = [&](Statement& s, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.reset(raw);
        if (rc != SQLITE_OK) why = ErrorText(conn, rc);
        return rc == SQLITE_OK;
    };
    return prepare(begin, "BEGIN IMMEDIATE") && prepare(commit, "COMMIT") && prepare(rollback, "ROLLBACK") &&
           prepare(upsert, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
           prepare(erase, "DELETE FROM prefs WHERE key = ?1") && prepare(eraseAll, "DELETE FROM prefs");
}

// A passive checkpoint never blocks the frame thread's commits.
Prefs::Db::FoldResult Prefs::Db::Fold() {
    std::lock_guard lock(sideMutex);
    if (!side) {
        std::string why;
        side = OpenConnection(file, SQLITE_OPEN_READWRITE, why);
        if (!side) return {};
        sqlite3_busy_timeout(side, 0);
        // The first read makes this connection pick up the WAL.
        if (Exec(side, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
            CloseUntouched(side);
            side = nullptr;
            return {};
        }
    }
    int logged = 0, folded = 0;
    int rc = sqlite3_wal_checkpoint_v2(side, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
    if (rc != SQLITE_OK) return {};
    return {folded == logged, folded};
}

bool Prefs::Db::MakeRoom() {
    std::lock_guard lock(sideMutex); // the worker's fold is done or waits
    int rc = sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) return false;
    walPages = 0;
    return true;
}

// A fold only finishes in a pause between commits, and frames that commit back to back (fast
// headless runs) leave none. Past a hard limit the frame thread folds once itself rather than let
// the WAL grow without end; play at frame rate never gets there.
void Prefs::Db::Backstop() {
    const int limit = foldOnCommit ? autoPages : std::max(autoPages, 16) * 4;
    if (backstopPages == 0) backstopPages = limit;
    if (walPages < backstopPages) return;
    if (Fold().complete) {
        backstopPages = limit;
        walPages = 0; // the next commit starts the WAL over
    } else
        backstopPages *= 2; // a reader pins the WAL: do not stall every frame for nothing
}

// A checkpoint can hold the WAL's write lock for a few microseconds (re-reading a header that a
// commit was changing). Wait that out, but never long enough to stall a frame.
int Prefs::Db::OnBusy(void* self, int attempts) {
    auto* db = static_cast<Db*>(self);
    auto now = std::chrono::steady_clock::now();
    if (attempts == 0) db->busySince = now;
    if (now - db->busySince > std::chrono::microseconds(100)) return 0;
    std::this_thread::yield();
    return 1;
}

int Prefs::Db::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* db = static_cast<Db*>(self);
    db->walPages = pages;
    if (db->autoPages > 0 && pages >= db->autoPages && !db->foldOnCommit) db->Want();
    return SQLITE_OK;
}

void Prefs::Db::Want() {
    std::lock_guard lock(workerMutex);
    if (wanted || stopping || workerFailed) return;
    if (!worker.joinable()) {
        try {
            worker = std::thread([this] { RunWorker(); });
        } catch (const std::system_error& e) {
            workerFailed = true; // the WAL is then folded by the backstop and at close
            LogWarning(std::string("prefs: no checkpoint thread: ") + e.what());
            return;
        }
    }
    wanted = true;
    wake.notify_one();
}

void Prefs::Db::RunWorker() {
    std::unique_lock lock(workerMutex);
    int lastFolded = 0;
    for (;;) {
        wake.wait(lock, [this] { return wanted || stopping; });
        if (stopping) return;
        lock.unlock();
        FoldResult r = Fold();
        lock.lock();
        if (!r.complete) {
            // Commits landed meanwhile: fold the rest soon. No progress at all means a reader holds
            // an old snapshot: wait longer rather than spin.
            auto pause = std::chrono::milliseconds(r.folded > lastFolded ? 5 : 1000);
            wake.wait_for(lock, pause, [this] { return stopping; });
        }
        lastFolded = r.complete ? 0 : r.folded;
        wanted = false;
    }
}

void Prefs::Db::StopWorker() {
    {
        std::lock_guard lock(workerMutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

Prefs::Db::~Db() {
    StopWorker();
    if (side) sqlite3_close_v2(side);
    begin.reset();
    commit.reset();
    rollback.reset();
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    if (!conn) return;
    sqlite3_wal_checkpoint_v2(conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(conn);
}

} // namespace engine
