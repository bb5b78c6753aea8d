/*
 * Keeps all keys in an in-memory map and writes the changed ones to an SQLite file, one
 * transaction per Commit. Open checks the file and loads its rows before it sets the connection up
 * for writing; a corrupt file is renamed and a fresh one made, and one that cannot be written may
 * still supply its values. Setters change the map and queue pointers to its entries, deletions are
 * noted by key, and Commit replays a full clear, then deletes, then sets. Without a database the
 * same calls work, but nothing outlasts the session.
 */
#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDb.h"

namespace engine {
namespace fs = std::filesystem;
using namespace prefs_detail;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// Commit picks the name by the variant's index, so the order must match the alternatives of
// Prefs::Value. DecodeValue compares the stored text with the same names, so renaming one makes
// existing rows unreadable.
constexpr const char* kTypeNames[] = {"int", "float", "string", "intlist"};
// A lock held by another program is worth a log line only when it lasts (about two seconds of frames).
constexpr int kBusyCommitsBeforeReport = 120;
// A WAL that once grew large (a reader held back the checkpoints) is trimmed back to this.
constexpr int kWalSizeLimitBytes = 8 << 20;

// Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, masks to
// 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// The byte count is asked for after the text, so it measures the UTF-8 form, and zero bytes inside
// the text survive. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Stores a float as the shortest decimal that reads back as the same float, so that other tools
// show 0.1 rather than 0.100000001490116. The largest floats keep their exact value: their shortest
// decimal (3.4028235e38) lies past the float range, where the reader rightly refuses it.
double StoredDouble(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    // The exact value is used if the trip through text fails or would narrow to a different float,
    // so saving does not alter what is loaded later.
    if (ec != std::errc() || std::from_chars(buf, end, d).ec != std::errc() || static_cast<float>(d) != f ||
        std::fabs(d) > std::numeric_limits<float>::max())
        return f;
    return d;
}

void AppendIntList(std::string& out, const std::vector<int32_t>& list) {
    out += '[';
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char buf[16];
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, list[i]).ptr);
    }
    out += ']';
}

using Values = std::map<std::string, Prefs::Value, std::less<>>;

// Returns nothing and fills `why` when the row does not fit its declared type; the caller logs it
// and goes on to the next row.
std::optional<Prefs::Value> DecodeValue(std::string_view type, sqlite3_stmt* s, int col, std::string& why) {
    // Read before the value itself, because SQLite leaves the column type undefined once a value
    // has been converted. A column may hold any storage class, so the declared type alone proves
    // nothing.
    const int stored = sqlite3_column_type(s, col);
    if (type == "int") {
        sqlite3_int64 v = sqlite3_column_int64(s, col);
        if (stored != SQLITE_INTEGER)
            why = "value is not an integer";
        else if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            why = "value out of range";
        else
            return static_cast<int32_t>(v);
    } else if (type == "float") {
        double v = sqlite3_column_double(s, col);
        // An integer is accepted too, as another tool may write 1 for 1.0. Infinities pass, while
        // a finite 1e39 is refused because it lies past the float range.
        if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER)
            why = "value is not a number";
        else if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            why = "value out of range";
        else
            return static_cast<float>(v);
    } else if (type == "string") {
        if (stored != SQLITE_TEXT)
            why = "value is not a text";
        else
            return ColumnText(s, col);
    } else if (type == "intlist") {
        if (stored == SQLITE_TEXT) {
            if (auto list = DecodeIntList(ColumnText(s, col))) return std::move(*list);
        }
        why = "value is not a list of integers";
    } else {
        why = "unknown type \"" + std::string(type) + "\"";
    }
    return std::nullopt;
}

enum class Outcome { Ok, Corrupt, Failed };

struct ReadResult {
    Outcome outcome = Outcome::Ok;
    std::string why;
    bool hasTable = false;
};

// Checks the file and reads every row it can. Rows that do not decode are skipped with a log line.
ReadResult ReadStore(sqlite3* db, Values& out) {
    ReadResult r;
    // Exec has already put its message in r.why, so only the outcome is left to choose; Corrupt
    // makes Open move the file away, Failed leaves it in place.
    auto failed = [&](int rc) {
        r.outcome = IsCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        return r;
    };
    std::string check;
    // The argument stops the check at the first problem. An intact file yields the single row
    // "ok"; other text describes the damage.
    if (int rc = Exec(db, "PRAGMA quick_check(1)", r.why, [&](sqlite3_stmt* s) { check = ColumnText(s, 0); }))
        return failed(rc);
    if (check != "ok") {
        // Keeps a description of several lines on one log line.
        std::replace(check.begin(), check.end(), '\n', ' ');
        return {Outcome::Corrupt, "integrity check: " + check};
    }

    std::string kind;
    // The schema lists views and indexes as well as tables, so the kind tells a missing name from
    // one taken by something else.
    if (int rc = Exec(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", r.why,
                      [&](sqlite3_stmt* s) { kind = ColumnText(s, 0); }))
        return failed(rc);
    if (kind.empty()) return r; // a new file, or one without our table yet: the table is made
    if (kind != "table") return {Outcome::Corrupt, "\"prefs\" is a " + kind};

    std::vector<std::pair<std::string, int>> columns; // name, place in the primary key
    // Column 1 of table_info is the name and column 5 the place in the primary key, counted from
    // 1, with 0 for a column outside it.
    if (int rc = Exec(db, "PRAGMA table_info(prefs)", r.why, [&](sqlite3_stmt* s) {
            columns.emplace_back(ColumnText(s, 1), sqlite3_column_int(s, 5));
        }))
        return failed(rc);
    const std::pair<const char*, int> expected[] = {{"key", 1}, {"type", 0}, {"value", 0}};
    bool same = columns.size() == std::size(expected);
    // Order and key membership must match, while letter case is ignored as SQLite does for names.
    // A table whose `key` is not the primary key is refused here.
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = sqlite3_stricmp(columns[i].first.c_str(), expected[i].first) == 0 &&
               columns[i].second == expected[i].second;
    if (!same) return {Outcome::Corrupt, "the prefs table has other columns"};
    r.hasTable = true;

    // A failure midway leaves `out` partly filled, so callers read into a map of their own and
    // keep it only when the outcome is Ok.
    if (int rc = Exec(db, "SELECT key, type, value FROM prefs", r.why, [&](sqlite3_stmt* s) {
            // SQLite allows NULL in a TEXT primary key, so such rows can exist.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
                LogWarning("prefs: skipped a row without a key");
                return;
            }
            std::string key = ColumnText(s, 0), why;
            if (auto v = DecodeValue(ColumnText(s, 1), s, 2, why))
                out.insert_or_assign(std::move(key), std::move(*v));
            else
                LogWarning("prefs: skipped \"" + key + "\": " + why);
        }))
        return failed(rc);
    return r;
}

// Characters with a meaning in a URI are escaped, or a `?` in a directory name would start the
// query: "a b?" becomes "a%20b%3F". The unsigned char keeps bytes above 127 valid for isalnum and
// two hex digits long.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

// A file we may not write can still give back the player's progress.
void ReadOnlyLoad(const std::string& file, Values& out) {
    // Plain read-only comes first because it still honours locks and the WAL. The immutable form
    // treats the file as unchanging and takes no locks, which can work where the first cannot.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string why;
        sqlite3* db = OpenConnection(FileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
        if (!db) continue;
        // A fresh map for each try, so a read that breaks off leaves `out` as it was.
        Values loaded;
        ReadResult r = ReadStore(db, loaded);
        CloseUntouched(db);
        if (r.outcome == Outcome::Ok) {
            out = std::move(loaded);
            return;
        }
    }
}

bool MakeDirs(const fs::path& dir, std::string& why) {
    std::error_code ec;
    // A directory that is already there keeps its mode; only the ones handled below are set to
    // 0700.
    if (fs::is_directory(dir, ec)) return true;
    fs::path at;
    // Works down from the root, one prefix at a time: for /a/b/c it tries /, /a, /a/b and /a/b/c.
    for (const fs::path& part : dir) {
        at /= part;
        if (fs::is_directory(at, ec)) continue;
        // EEXIST is let through because another process may have made the directory since the test
        // above. If the name belongs to a plain file instead, the check after the loop catches it.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            why = at.string() + ": " + std::strerror(errno);
            return false;
        }
        ::chmod(at.c_str(), 0700); // whatever the umask
    }
    if (!fs::is_directory(dir, ec)) {
        why = dir.string() + " is not a directory";
        return false;
    }
    return true;
}

// SQLite gives the -wal and -shm files the mode of the main file, so making that one first is enough.
void CreateFileIfMissing(const std::string& file) {
    // O_EXCL with O_NOFOLLOW leaves an existing name alone, even a dangling link. Failure is not
    // reported here; the connection opened next has to cope with the missing file.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
}

void RestrictMode(const std::string& file) {
    struct stat st;
    // The mask includes the set-id and sticky bits, and a file already at 0600 is not touched. A
    // missing companion file fails the stat and is passed over.
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::chmod(file.c_str(), 0600);
}

// A plain rename would silently replace the target and so could destroy an earlier corrupt copy.
// On failure errno is left for MoveAside, which tries another name only for EEXIST.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the file system or the kernel does not know the flag; other errors are
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st; // a file system without the flag
    // lstat does not follow links, so a dangling link also counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the file (and its -wal, -shm, -journal companions) to <file>.corrupt-<timestamp>.
bool MoveAside(const std::string& file, std::string& movedTo, std::string& why) {
    const std::string base = file + ".corrupt-" + Timestamp();
    // The bare name is tried first, then -2, -3 and so on up to -100, since two moves within one
    // second share a timestamp. `movedTo` must come in empty, or the loop does not run.
    for (int n = 1; movedTo.empty(); ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(file, target))
            movedTo = target;
        else if (errno != EEXIST || n == 100) {
            why = std::strerror(errno);
            return false;
        }
    }
    // The companions keep their suffix behind the new name, so SQLite still finds them beside the
    // moved file, and an old -wal does not stay next to the fresh one. Failure here is only
    // logged, as the main file has already moved.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = file + suffix;
        if (::access(from.c_str(), F_OK) == 0 && !RenameNoReplace(from, movedTo + suffix))
            LogWarning("prefs: cannot move " + from + " aside: " + std::strerror(errno));
    }
    return true;
}

// Switches a readable connection to the mode the frame loop needs and makes the table.
bool SetUpWriting(sqlite3* db, bool hasTable, std::string& why) {
    std::string mode;
    // When SQLite cannot switch it answers with the mode still in force rather than an error, so
    // the answer is compared below.
    if (Exec(db, "PRAGMA journal_mode = WAL", why, [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); }))
        return false;
    if (mode != "wal")
        LogWarning("prefs: the file stays in journal mode \"" + mode + "\"; commits will be slower");
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes);
    // In WAL mode NORMAL leaves syncing to checkpoints: a power cut may lose the latest commits
    // but does not damage the file. Automatic checkpoints are off so that a commit in the frame
    // loop does not stop for one. That setting shares SQLite's single WAL hook, so it must come
    // before Open installs its own.
    if (Exec(db, "PRAGMA synchronous = NORMAL", why) || Exec(db, "PRAGMA wal_autocheckpoint = 0", why) ||
        Exec(db, limit.c_str(), why))
        return false;
    if (!hasTable &&
        Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", why))
        return false;
    return true;
}

} // namespace

// Room for 64 changed keys up front; clear() keeps it, so ordinary commits do not make the list
// grow again.
Prefs::Prefs() { pending_.reserve(64); }

Prefs::~Prefs() { Close(); }

// Drops queued changes without writing them and resets the failure count, so a newly opened store
// reports its first lasting failure afresh.
void Prefs::ForgetPending() {
    pending_.clear();
    deleted_.clear();
    clearPending_ = false;
    failedCommits_ = 0;
    reportedWriteFailure_ = false;
}

bool Prefs::Open(const fs::path& dir) {
    // Close comes first because it commits to the old file, and pending_ points into values_:
    // clearing the map earlier would leave that commit with dangling pointers. Close returns early
    // without a database, so ForgetPending is still needed.
    Close();
    values_.clear();
    ForgetPending();
    path_ = dir / kFileName;
    const std::string file = path_.string();
    std::string why;
    if (!MakeDirs(dir, why)) {
        LogError("prefs: cannot make the data directory (" + why + "); nothing will be saved");
        return false;
    }
    // The second pass is reached only after a corrupt file was moved aside; the other outcomes
    // return within the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CreateFileIfMissing(file);
        Values loaded;
        sqlite3* conn = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        ReadResult read = conn ? ReadStore(conn, loaded) : ReadResult{Outcome::Failed, why};

        if (read.outcome == Outcome::Corrupt) {
            CloseUntouched(conn);
            std::string movedTo;
            if (!MoveAside(file, movedTo, why)) {
                LogError("prefs: " + file + " is not a readable store (" + read.why +
                         ") and cannot be moved aside (" + why + "); nothing will be saved");
                return false;
            }
            LogError("prefs: " + file + " is not a readable store (" + read.why + "); moved aside to " +
                     movedTo + ", starting from defaults");
            continue;
        }

        if (read.outcome == Outcome::Ok) {
            values_ = std::move(loaded);
            // SQLite may open a write-protected file read-only although read-write was asked for,
            // so success alone does not prove that saving works. The values just loaded are kept
            // either way.
            if (sqlite3_db_readonly(conn, "main") == 1) {
                why = "the file is read-only";
            } else if (SetUpWriting(conn, read.hasTable, why)) {
                auto db = std::make_unique<Db>(conn, file, autoCheckpointPages_);
                if (db->Prepare(why)) {
                    // Both callbacks hold the Db's address. It lives on the heap, so moving the
                    // unique_ptr into db_ leaves that address valid.
                    sqlite3_wal_hook(conn, &Db::OnWalCommit, db.get());
                    sqlite3_busy_handler(conn, &Db::OnBusy, db.get());
                    for (const char* suffix : {"", "-wal", "-shm"}) RestrictMode(file + suffix);
                    db_ = std::move(db);
                    return true;
                }
                conn = nullptr; // closed with `db`
            }
        } else {
            why = read.why;
            CloseUntouched(conn);
            conn = nullptr;
            // If neither read-only attempt succeeds, values_ stays empty and getters give their
            // defaults.
            ReadOnlyLoad(file, values_);
        }
        CloseUntouched(conn);
        LogError("prefs: cannot write " + file + " (" + why + "); changes last for this session only");
        return false;
    }
    LogError("prefs: a fresh " + file + " is not usable either; nothing will be saved");
    return false;
}

void Prefs::OpenInMemory() {
    Close();
    values_.clear();
    ForgetPending();
    path_.clear();
}

void Prefs::Close() {
    if (!db_) return;
    // The worker is stopped before the last commit, and the Db goes last because Commit uses its
    // connection and statements. values_ is left alone, so keys can still be read after closing.
    db_->StopWorker();
    Commit();
    db_.reset();
}

bool Prefs::IsPersistent() const { return db_ != nullptr; }

void Prefs::SetAutoCheckpointPages(int pages) {
    // Negative counts become 0, which makes Commit skip Backstop. The value is kept here as well,
    // so a later Open hands it to the new Db.
    autoCheckpointPages_ = std::max(pages, 0);
    if (db_) db_->autoPages = autoCheckpointPages_;
}

void Prefs::Checkpoint() {
    if (db_) db_->Fold();
}

// --- reading and writing keys -----------------------------------------------------------------------

namespace {

// A key held under another type looks the same as a missing one, so GetInt on a text gives the
// caller's default.
template <class T>
const T* Find(const Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Floats are compared bit by bit: with == a NaN would never match itself and would be queued at
// each set, while a change from 0.0 to -0.0 would be missed.
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

} // namespace

bool Prefs::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

int32_t Prefs::GetInt(const std::string& key, int32_t def) const {
    const int32_t* v = Find<int32_t>(values_, key);
    return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    const float* v = Find<float>(values_, key);
    return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    const std::string* v = Find<std::string>(values_, key);
    return v ? *v : def;
}

std::vector<int32_t> Prefs::GetIntList(const std::string& key) const {
    const std::vector<int32_t>* v = PeekIntList(key);
    return v ? *v : std::vector<int32_t>{};
}

// Points into the map without copying. Deleting the key, giving it another type or reopening the
// store ends the pointer's life, and setting the list again changes what it shows.
const std::vector<int32_t>* Prefs::PeekIntList(const std::string& key) const {
    return Find<std::vector<int32_t>>(values_, key);
}

template <class T>
void Prefs::Put(const std::string& key, const T& v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(key, v).first;
    } else if (T* held = std::get_if<T>(&it->second)) {
        // An unchanged value returns before it is queued, so setting the same value each frame
        // causes no write.
        if (SameValue(*held, v)) return;
        *held = v; // reuses a list's or a text's storage
    } else {
        it->second = v;
    }
    // Nodes of a std::map do not move when other keys come and go, so the pointer holds until this
    // key is erased.
    Entry* entry = &*it;
    // A key is queued once: set three times before a commit, it is written once, with the last
    // value.
    if (std::find(pending_.begin(), pending_.end(), entry) == pending_.end()) pending_.push_back(entry);
}

void Prefs::SetInt(const std::string& key, int32_t v) { Put(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { Put(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { Put(key, v); }
void Prefs::SetIntList(const std::string& key, const std::vector<int32_t>& v) { Put(key, v); }

void Prefs::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // The queued pointer must go before the node it points to, or the next Commit would read freed
    // memory.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &*it), pending_.end());
    values_.erase(it);
    if (std::find(deleted_.begin(), deleted_.end(), key) == deleted_.end()) deleted_.push_back(key);
}

// Single deletes are dropped because the full erase covers them. Keys set afterwards queue up
// again and are written after that erase.
void Prefs::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleted_.clear();
    clearPending_ = true;
}

// --- committing ----------------------------------------------------------------------------------

void Prefs::Commit() {
    if (!HasPendingChanges()) return;
    if (!db_) { // memory only: nothing to write
        pending_.clear();
        deleted_.clear();
        clearPending_ = false;
        return;
    }
    Db& db = *db_;
    if (db.autoPages > 0) db.Backstop();
    // The reset follows at once so the statement can be used again and does not hold its lock; the
    // result returned is that of the step.
    auto run = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    };
    // SQLITE_STATIC makes SQLite keep the pointer without a copy, so the key must live until the
    // statement has run; deleted_ and the map's nodes do.
    auto bindKey = [](sqlite3_stmt* s, const std::string& key) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    };

    // From here rc stays SQLITE_DONE as long as each step works. The first failure skips the
    // remaining work and lands in the shared handling below.
    int rc = run(db.begin.get());
    if (rc == SQLITE_DONE && clearPending_) rc = run(db.eraseAll.get());
    // Deletes go first: a key deleted and then set again in the same frame ends up set.
    for (size_t i = 0; rc == SQLITE_DONE && i < deleted_.size(); ++i) {
        bindKey(db.erase.get(), deleted_[i]);
        rc = run(db.erase.get());
    }
    sqlite3_stmt* up = db.upsert.get();
    for (size_t i = 0; rc == SQLITE_DONE && i < pending_.size(); ++i) {
        const auto& [key, value] = *pending_[i];
        bindKey(up, key);
        sqlite3_bind_text(up, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
        switch (TypeOf(value)) {
        case Type::Int:
            sqlite3_bind_int(up, 3, std::get<int32_t>(value));
            break;
        case Type::Float:
            sqlite3_bind_double(up, 3, StoredDouble(std::get<float>(value)));
            break;
        case Type::String: {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(up, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
        case Type::IntList:
            // One buffer serves all lists to save allocations. It is bound without a copy, so it
            // must not change before run(up); the list 1, -2 is stored as [1,-2].
            db.scratch.clear();
            AppendIntList(db.scratch, std::get<std::vector<int32_t>>(value));
            sqlite3_bind_text(up, 3, db.scratch.data(), static_cast<int>(db.scratch.size()), SQLITE_STATIC);
            break;
        }
        rc = run(up);
    }
    // The commit can fail too, for instance on a lock, so the queues are emptied only after it
    // succeeds.
    if (rc == SQLITE_DONE) rc = run(db.commit.get());

    if (rc != SQLITE_DONE) {
        // Taken before the rollback, which would replace the connection's error message.
        std::string why = ErrorText(db.conn, rc);
        // Autocommit is on when no transaction is open, either because BEGIN failed or because
        // SQLite has already rolled back; a further rollback would be an error.
        if (!sqlite3_get_autocommit(db.conn)) run(db.rollback.get());
        int primary = rc & 0xff;
        ReportWriteFailure(why, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
        return; // the changes stay pending for the next commit
    }
    pending_.clear();
    deleted_.clear();
    clearPending_ = false;
    if (reportedWriteFailure_) LogInfo("prefs: saving works again");
    failedCommits_ = 0;
    reportedWriteFailure_ = false;
}

// Lasting errors are logged at once, lock conflicts only at the 120th failed commit in a row.
// After one report it stays silent until a commit succeeds and clears the flag.
void Prefs::ReportWriteFailure(const std::string& why, bool transient) {
    ++failedCommits_;
    if (reportedWriteFailure_ || (transient && failedCommits_ < kBusyCommitsBeforeReport)) return;
    reportedWriteFailure_ = true;
    LogError("prefs: cannot save to " + path_.string() + " (" + why + "); play goes on, saving is retried");
}

// --- int lists -----------------------------------------------------------------------------------

std::string EncodeIntList(const std::vector<int32_t>& list) {
    std::string out;
    AppendIntList(out, list);
    return out;
}

// Reads a JSON array of 32-bit integers, with blanks allowed between items, and refuses the whole
// text at the first fault. "[1, -2]" gives two values and "[]" an empty list, while "[1,]" fails
// because no digit follows the comma.
std::optional<std::vector<int32_t>> DecodeIntList(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    };
    auto digit = [&](const char* at) { return at < end && *at >= '0' && *at <= '9'; };

    std::vector<int32_t> out;
    skipSpace();
    if (p == end || *p != '[') return std::nullopt;
    ++p;
    skipSpace();
    if (p < end && *p == ']') {
        ++p;
    } else {
        for (;;) {
            // A JSON integer: -?(0|[1-9][0-9]*) with no fraction or exponent.
            const char* start = p;
            if (p < end && *p == '-') ++p;
            // Leading zeros are refused as in JSON: "0" and "-0" pass, "07" does not. `digit`
            // checks the end itself, so looking one character ahead stays within the text.
            if (!digit(p) || (*p == '0' && digit(p + 1))) return std::nullopt;
            int32_t v = 0;
            // Parsing starts at the minus sign, so -2147483648 fits although its positive
            // counterpart would overflow.
            auto [next, ec] = std::from_chars(start, end, v);
            if (ec != std::errc()) return std::nullopt; // out of range
            p = next;
            if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) return std::nullopt;
            out.push_back(v);
            skipSpace();
            if (p < end && *p == ',') {
                ++p;
                skipSpace();
            } else if (p < end && *p == ']') {
                ++p;
                break;
            } else {
                return std::nullopt;
            }
        }
    }
    skipSpace();
    // Anything but blanks after the closing bracket spoils the text, so "[1] 2" is refused rather
    // than cut short.
    if (p != end) return std::nullopt;
    return out;
}

} // namespace engine
