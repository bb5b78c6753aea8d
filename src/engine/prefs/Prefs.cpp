/*
 * Keeps preferences in a map in memory and saves changes to an SQLite file, one transaction per
 * commit. Open reads the rows into values_; getters answer from it, while setters change it and
 * note the entry in pending_. Commit writes the rows to keep, the clearing, the deletions and the
 * pending entries, in that order, and forgets them only once the transaction has landed. pending_
 * and Slots point into the map, so an entry must leave pending_ before it is erased, and layout_
 * moves on when keys come or go. If the file cannot be written, play goes on from memory and
 * attaching may be retried from Commit; Close makes the last attempt.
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
#include "engine/core/SafeFile.h"
#include "engine/prefs/PrefsDb.h"

namespace engine {
namespace fs = std::filesystem;
using namespace prefs_detail;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// Indexed by the variant's index, so the order must follow the alternatives of Prefs::Value. These
// names are also what the type column stores and DecodeValue compares with: renaming one makes
// rows already saved unreadable.
constexpr const char* kTypeNames[] = {"int", "float", "string", "intlist"};
// A lock held by another program is worth a log line only when it lasts (about two seconds of frames).
constexpr int kBusyCommitsBeforeReport = 120;
// A folded WAL is cut back to this when it starts over, so a WAL that once grew (a reader held back
// the folds, or commits came back to back) does not keep its disk space.
constexpr int kWalSizeLimitBytes = 64 << 10;

bool IsCorruption(int rc) {
    // The low byte is the primary result code; extended codes put their detail above it.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A file-size limit (EFBIG) is a full disk for this file: the same way out, folding the WAL.
bool IsDiskFull(sqlite3* db, int rc) {
    rc &= 0xff;
    // SQLITE_IOERR alone does not say what went wrong, so the system's errno decides. It belongs
    // to the connection's latest failure, so ask before running anything else on the connection.
    const int err = sqlite3_system_errno(db);
    return rc == SQLITE_FULL || (rc == SQLITE_IOERR && (err == ENOSPC || err == EFBIG));
}

// The text call comes before the byte count, since it may convert the value and change its length.
// Using the count keeps zero bytes inside a text; a NULL column reads as empty.
std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

using Values = std::map<std::string, Prefs::Value, std::less<>>;

// Reads a value as the type its row names. Numbers are accepted from integer, real or text storage
// as long as they convert; a string must be stored as text. Returns nothing on failure, with the
// reason in `why` for the log line.
std::optional<Prefs::Value> DecodeValue(std::string_view type, sqlite3_stmt* s, int col, std::string& why) {
    const int stored = sqlite3_column_type(s, col);
    if (type == "int") {
        std::optional<int64_t> v;
        if (stored == SQLITE_INTEGER)
            v = sqlite3_column_int64(s, col);
        else if (stored == SQLITE_FLOAT)
            v = IntFromReal(sqlite3_column_double(s, col));
        else if (stored == SQLITE_TEXT)
            v = IntFromText(ColumnText(s, col));
        // The value is held as 64 bits until its range is checked, so 3000000000 is refused as out
        // of range instead of wrapping to a negative int.
        if (!v)
            why = "value is not an integer";
        else if (!FitsInt32(*v))
            why = "value out of range";
        else
            return static_cast<int32_t>(*v);
    } else if (type == "float") {
        std::optional<double> v;
        if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
            v = sqlite3_column_double(s, col);
        else if (stored == SQLITE_TEXT)
            v = NumberFromText(ColumnText(s, col));
        if (!v)
            why = "value is not a number";
        else if (!FitsFloat(*v))
            why = "value out of range";
        else
            return static_cast<float>(*v);
    } else if (type == "string") {
        if (stored != SQLITE_TEXT)
            why = "value is not a text";
        else
            return ColumnText(s, col);
    } else if (type == "intlist") {
        if (stored == SQLITE_TEXT) {
            if (auto list = DecodeIntList(ColumnText(s, col))) return std::move(*list);
        }
        // Reached both when the value is no text and when the text does not decode as a list.
        why = "value is not a list of integers";
    } else {
        why = "unknown type \"" + std::string(type) + "\"";
    }
    return std::nullopt;
}

// Corrupt makes Attach move the file aside and start a new one. Failed leaves the file where it
// is, since the cause may be a lock or a permission and not its contents.
enum class Outcome { Ok, Corrupt, Failed };

struct ReadResult {
    Outcome outcome = Outcome::Ok;
    std::string why;
    bool hasTable = false;
    std::vector<std::string> unreadable; // keys of rows that did not decode
};

// Checks the file and reads every row it can. Rows that do not decode are skipped with a log line.
ReadResult ReadStore(sqlite3* db, Values& out) {
    // The checks go from the file to the table to its columns before any row is read. If the last
    // query fails halfway, `out` holds only some of the rows, so callers read into a map of their
    // own and take it over only on Ok.
    ReadResult r;
    auto failed = [&](int rc) {
        r.outcome = IsCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        return r;
    };
    std::string check;
    // quick_check(1) stops at the first problem and answers "ok" when it finds none.
    if (int rc = Exec(db, "PRAGMA quick_check(1)", r.why, [&](sqlite3_stmt* s) { check = ColumnText(s, 0); }))
        return failed(rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return {Outcome::Corrupt, "integrity check: " + check};
    }

    std::string kind;
    if (int rc = Exec(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", r.why,
                      [&](sqlite3_stmt* s) { kind = ColumnText(s, 0); }))
        return failed(rc);
    if (kind.empty()) return r; // a new file, or one without our table yet: the table is made
    // A view or an index holds the name, so our table cannot be made beside it.
    if (kind != "table") return {Outcome::Corrupt, "\"prefs\" is a " + kind};

    std::vector<std::pair<std::string, int>> columns; // name, place in the primary key
    if (int rc = Exec(db, "PRAGMA table_info(prefs)", r.why, [&](sqlite3_stmt* s) {
            columns.emplace_back(ColumnText(s, 1), sqlite3_column_int(s, 5));
        }))
        return failed(rc);
    // The order, the names (in any letter case) and the place in the primary key must match;
    // declared column types are not compared, as DecodeValue checks each value's own storage.
    const std::pair<const char*, int> expected[] = {{"key", 1}, {"type", 0}, {"value", 0}};
    bool same = columns.size() == std::size(expected);
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = sqlite3_stricmp(columns[i].first.c_str(), expected[i].first) == 0 &&
               columns[i].second == expected[i].second;
    if (!same) return {Outcome::Corrupt, "the prefs table has other columns"};
    r.hasTable = true;

    if (int rc = Exec(db, "SELECT key, type, value FROM prefs", r.why, [&](sqlite3_stmt* s) {
            // SQLite allows NULL in a TEXT primary key unless the table forbids it, so such rows
            // can exist.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
                LogWarning("prefs: skipped a row without a key");
                return;
            }
            std::string key = ColumnText(s, 0), why;
            if (auto v = DecodeValue(ColumnText(s, 1), s, 2, why)) {
                out.insert_or_assign(std::move(key), std::move(*v));
            } else {
                LogWarning("prefs: cannot read \"" + key + "\" (" + why +
                           "); it reads as its default, the row is kept in prefs_unreadable");
                // The key stays out of `out`, so HasKey is false for it. Attach moves this list
                // into keep_, and WriteChanges copies the rows before it writes a new value over
                // them.
                r.unreadable.push_back(std::move(key));
            }
        }))
        return failed(rc);
    return r;
}

std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    // Characters that mean something in a URI are written as %XX: "/a b?c" with "mode=ro" becomes
    // "file:/a%20b%3Fc?mode=ro". The bytes are unsigned because isalnum must not get a negative
    // value and %02X must print two digits.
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
bool ReadOnlyLoad(const std::string& file, Values& out) {
    // The plain read-only open comes first because it still takes part in locking. immutable=1
    // makes SQLite skip locks and change checks, which can open a file the first way cannot.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string why;
        sqlite3* db = OpenConnection(FileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
        if (!db) continue;
        // `out` is replaced only after a full read, so a failed try leaves the caller's values as
        // they were.
        Values loaded;
        ReadResult r = ReadStore(db, loaded);
        CloseUntouched(db);
        if (r.outcome == Outcome::Ok) {
            out = std::move(loaded);
            return true;
        }
    }
    return false;
}

bool IsEmptyOrMissing(const std::string& file) {
    struct stat st {};
    // Only a missing file or one of zero bytes counts. Another stat error, such as a directory
    // that may not be searched, gives false, because there may be progress that could not be seen.
    return ::stat(file.c_str(), &st) != 0 ? errno == ENOENT : st.st_size == 0;
}

bool MakeDirs(const fs::path& dir, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::path at;
    // Builds the path part by part: for /a/b/c it looks at /, /a, /a/b and /a/b/c. EEXIST is let
    // pass, as another process may have made the directory in between; the check after the loop
    // catches a plain file of that name.
    for (const fs::path& part : dir) {
        at /= part;
        if (fs::is_directory(at, ec)) continue;
        if (::mkdir(at.c_str(), 0700) == 0) {
            ::chmod(at.c_str(), 0700); // ours, whatever the umask; what was there keeps its mode
        } else if (errno != EEXIST) {
            why = at.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(dir, ec)) {
        why = dir.string() + " is not a directory";
        return false;
    }
    return true;
}

// SQLite gives the -wal and -shm files the mode of the main file, so making that one first is enough.
void CreateFileIfMissing(const std::string& file) {
    // O_EXCL means that a file already there is neither opened nor changed. A failure is ignored
    // here because OpenConnection meets the same trouble next and gives the reason.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
}

void RestrictMode(const std::string& file) {
    struct stat st;
    // Narrows a file that came with wider permissions to its owner alone. The mask takes in the
    // setuid, setgid and sticky bits, so these are dropped too.
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::chmod(file.c_str(), 0600);
}

// On false, errno tells the caller why: MoveAside takes EEXIST as a cue to try another name and
// any other code as a real failure.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL is the answer of a file system that does not know the flag, ENOSYS that of a kernel
    // without the call; only these two go on to the plain rename.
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
    // Tries the plain name, then -2, -3 and so on up to -100, since the timestamp is no finer than
    // a second. `movedTo` ends the loop, so it must come in empty.
    for (int n = 1; movedTo.empty(); ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(file, target))
            movedTo = target;
        else if (errno != EEXIST || n == 100) {
            why = std::strerror(errno);
            return false;
        }
    }
    // The companions take the same new stem, so the set stays together; a -wal or -journal left
    // under the old name would be looked at when SQLite opens the new file. Failing to move one is
    // only logged.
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
    if (Exec(db, "PRAGMA journal_mode = WAL", why, [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); }))
        return false;
    if (mode != "wal")
        LogWarning("prefs: the file stays in journal mode \"" + mode + "\"; commits will be slower");
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes);
    // With WAL, NORMAL leaves the sync to checkpoints instead of each commit: a power cut may lose
    // the latest commits but does not damage the file. Automatic checkpoints are off because Db
    // does the folding.
    if (Exec(db, "PRAGMA synchronous = NORMAL", why) || Exec(db, "PRAGMA wal_autocheckpoint = 0", why) ||
        Exec(db, limit.c_str(), why))
        return false;
    if (!hasTable &&
        Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", why))
        return false;
    return true;
}

// Copies the stored rows of `keys` into prefs_unreadable, once per distinct row. Inside the commit's
// transaction; returns SQLITE_DONE when done.
int KeepUnreadable(sqlite3* db, const std::vector<std::string>& keys) {
    std::string why;
    if (int rc =
            Exec(db, "CREATE TABLE IF NOT EXISTS prefs_unreadable(key TEXT, type TEXT, value, \"when\" TEXT)",
                 why))
        return rc;
    sqlite3_stmt* raw = nullptr;
    // IS treats two NULLs as equal where = would not, so a row with a NULL value is also copied
    // only once. A key without a stored row inserts nothing and still ends in SQLITE_DONE.
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs_unreadable(key, type, value, \"when\") "
                                "SELECT key, type, value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs p "
                                "WHERE p.key = ?1 AND NOT EXISTS (SELECT 1 FROM prefs_unreadable u "
                                "WHERE u.key = p.key AND u.type IS p.type AND u.value IS p.value)",
                                -1, &raw, nullptr);
    Statement insert(raw);
    if (rc != SQLITE_OK) return rc;
    for (const std::string& key : keys) {
        sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = sqlite3_step(raw);
        // Reset comes before the check so that a failed insert does not stay open while the caller
        // rolls back.
        sqlite3_reset(raw);
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_DONE;
}

} // namespace

// Up to 64 changed entries can wait without the vector growing.
Prefs::Prefs() { pending_.reserve(64); }

// Destroying the store saves too: Close commits what is still pending.
Prefs::~Prefs() {
    Close();
    ++layout_;
}

// Must go with each clearing of values_, because pending_ points at its entries. deferred_ is left
// alone, so keys given to DeferKey stay deferred across a reopen.
void Prefs::ForgetPending() {
    pending_.clear();
    deleted_.clear();
    clearPending_ = false;
    keep_.clear();
    reportedReads_.clear();
    failedCommits_ = 0;
    reportedWriteFailure_ = false;
    unsaved_ = false;
}

// Returns true only when the file is open for writing. After false the store still works from
// memory, and only the NotYet case leaves a later attempt open.
bool Prefs::Open(const fs::path& dir) {
    // Comes first because it may still commit to the old file, which needs the old path_, values_
    // and pending_.
    Close();
    values_.clear();
    ++layout_;
    ForgetPending();
    retrying_ = false;
    path_ = dir / kFileName;
    const std::string file = path_.string();
    std::string why;
    if (!MakeDirs(dir, why)) {
        LogError("prefs: cannot make the data directory (" + why + "); nothing will be saved");
        return false;
    }
    // SQLite would open (and block on) a FIFO, or write through a link, in any of these places.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (std::string what = NotARegularFile(file + suffix); !what.empty()) {
            LogError("prefs: cannot use " + file + suffix + " (" + what +
                     ", not a file); changes last for this session only");
            return false;
        }
    }
    switch (Attach(true)) {
    case Attached::Yes:
        return true;
    case Attached::NotYet:
        // A full disk or a file made read-only can pass: saving is tried again while play goes on.
        retrying_ = true;
        nextAttach_ = std::chrono::steady_clock::now() + kAttachRetry;
        return false;
    case Attached::Never:
        return false;
    }
    return false;
}

// Opens the file for writing. `load`: its values become the store's (at Open); otherwise (a retry)
// the session's values stay and are all written by the next commit.
Prefs::Attached Prefs::Attach(bool load) {
    const std::string file = path_.string();
    std::string why;
    // A corrupt file is moved aside and the second pass starts a fresh one. If that one is corrupt
    // as well, the loop ends and saving is given up.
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
                return Attached::Never;
            }
            LogError("prefs: " + file + " is not a readable store (" + read.why + "); moved aside to " +
                     movedTo + (load ? ", starting from defaults" : ", saving this session's values anew"));
            continue;
        }

        bool known = true; // the session's values are what the file holds (or it holds nothing)
        if (read.outcome == Outcome::Ok) {
            // On a retry the rows just read are dropped and the session's values win. On a load
            // the old entries are gone, so layout_ must move on for Slots to look again.
            if (load) values_ = std::move(loaded);
            ++layout_;
            keep_ = std::move(read.unreadable);
            // SQLite may open a write-protected file for reading only although writing was asked
            // for, so success alone proves nothing. The values are loaded by now, and the answer
            // below is NotYet.
            if (sqlite3_db_readonly(conn, "main") == 1) {
                why = "the file is read-only";
            } else if (SetUpWriting(conn, read.hasTable, why)) {
                // From here `db` owns the connection and closes it if Prepare fails.
                auto db = std::make_unique<Db>(conn, file, autoCheckpointPages_);
                if (db->Prepare(why)) {
                    db->foldOnCommit = foldOnCommit_;
                    // The hook and the busy handler keep the bare Db pointer; moving the
                    // unique_ptr into db_ does not move the object. The hook must be set after
                    // SetUpWriting, because wal_autocheckpoint uses the same hook slot and would
                    // replace it.
                    sqlite3_wal_hook(conn, &Db::OnWalCommit, db.get());
                    sqlite3_busy_handler(conn, &Db::OnBusy, db.get());
                    for (const char* suffix : {"", "-wal", "-shm"}) RestrictMode(file + suffix);
                    db_ = std::move(db);
                    if (!load) {
                        // Everything this session holds, as it holds it.
                        pending_.clear();
                        // While there was no file, Commit emptied pending_, so which entries
                        // changed is no longer known and all of them are queued. Deletions were
                        // kept in deleted_ and still apply.
                        for (Entry& entry : values_) pending_.push_back(&entry);
                        LogInfo("prefs: " + file + " can be written again; saving this session's changes");
                    }
                    return Attached::Yes;
                }
                conn = nullptr; // closed with `db`
            }
        } else {
            why = read.why;
            CloseUntouched(conn);
            conn = nullptr;
            // A read-only load shows what the file holds, so a later retry may write over it. If
            // that fails, only an empty or missing file proves there was nothing to lose.
            if (load) known = ReadOnlyLoad(file, values_) || IsEmptyOrMissing(file);
        }
        CloseUntouched(conn);
        // A failed retry says nothing, or the log would grow with each attempt.
        if (!load) return Attached::NotYet;
        if (!known) {
            // Saving a session that started from defaults would write over progress it never read.
            LogError("prefs: cannot read or write " + file + " (" + why + "); changes last for this session only");
            return Attached::Never;
        }
        LogError("prefs: cannot write " + file + " (" + why +
                 "); play goes on from memory, saving is tried again every second");
        return Attached::NotYet;
    }
    LogError("prefs: a fresh " + file + " is not usable either; nothing will be saved");
    return Attached::Never;
}

void Prefs::RetryAttach(bool now) {
    auto clock = std::chrono::steady_clock::now();
    // `now` skips the wait, which Close needs because no later attempt will come.
    if (!now && clock < nextAttach_) return;
    // Set before the attempt, so the early return below is spaced out like any other failure;
    // retrying_ stays true there.
    nextAttach_ = clock + kAttachRetry;
    // The file may have been replaced by something that is not one meanwhile.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (!NotARegularFile(path_.string() + suffix).empty()) return;
    switch (Attach(false)) {
    case Attached::Yes:
    case Attached::Never:
        retrying_ = false;
        break;
    case Attached::NotYet:
        break;
    }
}

// Close leaves db_ null and retrying_ false, so from here Commit only drops its notes of what
// changed and no file is touched.
void Prefs::OpenInMemory() {
    Close();
    values_.clear();
    ++layout_;
    ForgetPending();
    path_.clear();
}

// Loads the values without ever attaching: db_ stays null, so later changes live in memory only.
void Prefs::OpenReadOnly(const fs::path& dir) {
    OpenInMemory();
    const fs::path file = dir / kFileName;
    if (std::string what = NotARegularFile(file); !what.empty()) {
        LogError("prefs: cannot use " + file.string() + " (" + what + ", not a file); starting from defaults");
        return;
    }
    // A missing or empty file is an ordinary first start and gets no log line.
    if (!ReadOnlyLoad(file.string(), values_) && !IsEmptyOrMissing(file.string()))
        LogError("prefs: cannot read " + file.string() + "; starting from defaults");
}

void Prefs::Close() {
    // Changes made while the file could not be written are still only in memory. If this attempt
    // succeeds it sets db_, and the commit below writes them.
    if (!db_ && retrying_ && HasPendingChanges()) RetryAttach(true); // a last chance
    retrying_ = false;
    if (!db_) return;
    // The worker ends before the last fold and commit, and before the Db it belongs to is
    // destroyed.
    db_->StopWorker();
    // Fold first: on a nearly full disk the WAL's space is what the last commit needs.
    if (HasPendingChanges()) db_->MakeRoom();
    Commit();
    // values_ is not cleared, so getters go on answering after Close.
    db_.reset();
}

bool Prefs::IsPersistent() const { return db_ != nullptr; }

void Prefs::SetFoldOnCommit(bool on) {
    // Kept in the store as well, because Attach may make the Db later and gives it this setting.
    foldOnCommit_ = on;
    if (db_) db_->foldOnCommit = on;
}

void Prefs::SetAutoCheckpointPages(int pages) {
    // Negative counts become 0, which makes Commit skip the backstop.
    autoCheckpointPages_ = std::max(pages, 0);
    if (db_) db_->autoPages = autoCheckpointPages_;
}

void Prefs::Checkpoint() {
    if (db_) db_->Fold();
}

// --- reading and writing keys -----------------------------------------------------------------------

namespace {

template <class T>
const T* Find(const Values& values, const std::string& key) {
    // Null stands for a missing key and for a value of another type alike.
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
bool SameValue(const T& a, const T& b) {
    // Floats are compared by their bits: a NaN equals itself, so setting it again is no change,
    // while 0.0 and -0.0 differ and are saved.
    if constexpr (std::is_same_v<T, float>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

} // namespace

bool Prefs::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

// A value of another type than the reader wants: logged once per key, and its row is kept aside
// before a later write replaces it.
void Prefs::Unreadable(const Entry& entry, const char* wanted) const {
    const std::string& key = entry.first;
    if (std::find(reportedReads_.begin(), reportedReads_.end(), key) != reportedReads_.end()) return;
    reportedReads_.push_back(key);
    LogWarning("prefs: \"" + key + "\" holds " + kTypeNames[entry.second.index()] + ", not " + wanted +
               "; it reads as its default, the row is kept in prefs_unreadable");
    // A mere read thus leaves work for the next transaction, which copies the row before writing
    // any new value.
    if (db_) keep_.push_back(key);
}

int32_t Prefs::IntOf(const Entry& entry, int32_t def) const {
    // The exact type is the quick way; a value of another type that AsInt can convert is still
    // used. Only what is left is reported and reads as the default.
    if (const int32_t* v = std::get_if<int32_t>(&entry.second)) return *v;
    if (auto v = AsInt(entry.second)) return *v;
    Unreadable(entry, "an int");
    return def;
}

float Prefs::FloatOf(const Entry& entry, float def) const {
    if (const float* v = std::get_if<float>(&entry.second)) return *v;
    if (auto v = AsFloat(entry.second)) return *v;
    Unreadable(entry, "a float");
    return def;
}

int32_t Prefs::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : IntOf(*it, def);
}

float Prefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : FloatOf(*it, def);
}

Prefs::Entry* Prefs::Locate(Slot& slot, std::string_view key) const {
    // The slot's entry is reused until layout_ moves on, so most calls need no lookup; map entries
    // keep their address until erased. A slot serves one key: used with another, it would hand
    // back the first key's entry.
    if (slot.store != this || slot.layout != layout_) {
        auto it = values_.find(key);
        // A missing key is remembered as null. That holds until the key is added, since Put moves
        // layout_ on.
        slot.entry = it == values_.end() ? nullptr : const_cast<Entry*>(&*it);
        slot.store = this;
        slot.layout = layout_;
    }
    return static_cast<Entry*>(slot.entry);
}

int32_t Prefs::GetInt(Slot& slot, std::string_view key, int32_t def) const {
    const Entry* e = Locate(slot, key);
    return e ? IntOf(*e, def) : def;
}

float Prefs::GetFloat(Slot& slot, std::string_view key, float def) const {
    const Entry* e = Locate(slot, key);
    return e ? FloatOf(*e, def) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    Unreadable(*it, "a string");
    return def;
}

std::vector<int32_t> Prefs::GetIntList(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const auto* v = std::get_if<std::vector<int32_t>>(&it->second)) return *v;
    // A text that decodes as a list is accepted too, as a list may have been saved under the
    // string type.
    if (const std::string* t = std::get_if<std::string>(&it->second))
        if (auto list = DecodeIntList(*t)) return std::move(*list);
    Unreadable(*it, "an int list");
    return {};
}

const std::vector<int32_t>* Prefs::PeekIntList(const std::string& key) const {
    // Gives the stored list without a copy. The pointer lasts until the key is deleted, changes
    // type or the map is cleared, and a later SetIntList shows through it. A text that GetIntList
    // would decode gives null here.
    return Find<std::vector<int32_t>>(values_, key);
}

template <class T>
void Prefs::Replace(Entry& entry, const T& v) {
    if (T* held = std::get_if<T>(&entry.second)) {
        // Setting the value already held notes nothing, so a caller may set it every frame without
        // causing a write.
        if (SameValue(*held, v)) return;
        *held = v; // reuses a list's or a text's storage
    } else {
        entry.second = v;
    }
    // An entry waits in pending_ once, and the commit reads its value then: set to 1, 2 and 3
    // between commits, only 3 is written.
    if (std::find(pending_.begin(), pending_.end(), &entry) == pending_.end()) pending_.push_back(&entry);
}

template <class T>
void Prefs::Put(const std::string& key, const T& v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        Replace(*it, v);
        return;
    }
    // A new entry cannot be in pending_ yet, so it is added without a search. Moving layout_ on
    // makes Slots that remember the key as missing find it.
    it = values_.emplace(key, v).first;
    ++layout_;
    pending_.push_back(&*it);
}

void Prefs::SetInt(const std::string& key, int32_t v) { Put(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { Put(key, v); }

void Prefs::SetFloat(Slot& slot, std::string_view key, float v) {
    // An existing entry is changed without a map lookup. Otherwise Put makes it and moves layout_
    // on, so the slot finds it on its next use.
    if (Entry* e = Locate(slot, key))
        Replace(*e, v);
    else
        Put(std::string(key), v);
}
void Prefs::SetString(const std::string& key, const std::string& v) { Put(key, v); }
void Prefs::SetIntList(const std::string& key, const std::vector<int32_t>& v) { Put(key, v); }

void Prefs::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // The pointer must leave pending_ before the entry is erased, or the next commit would read
    // freed memory.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &*it), pending_.end());
    values_.erase(it);
    ++layout_;
    // The key stays here even if it is set again before the commit; WriteChanges runs deletions
    // first, so the new value remains.
    if (std::find(deleted_.begin(), deleted_.end(), key) == deleted_.end()) deleted_.push_back(key);
}

void Prefs::DeleteAll() {
    values_.clear();
    ++layout_;
    pending_.clear();
    // clearPending_ covers the single deletions. keep_ stays, so unreadable rows are still copied
    // before the table is emptied.
    deleted_.clear();
    clearPending_ = true;
}

// --- committing ----------------------------------------------------------------------------------

void Prefs::DeferKey(const std::string& key) {
    if (std::find(deferred_.begin(), deferred_.end(), key) == deferred_.end()) deferred_.push_back(key);
}

void Prefs::CommitFrame() {
    if (!HasPendingChanges()) return;
    // Deferred keys wait only when nothing else does. After a commit, frames that change just a
    // running clock return below until nextDeferredWrite_; a score set in one of them sends both
    // at once.
    if (db_ && !clearPending_ && deleted_.empty() && keep_.empty() && !unsaved_ &&
        std::chrono::steady_clock::now() < nextDeferredWrite_) {
        bool onlyDeferred = true;
        for (const Entry* e : pending_)
            if (std::find(deferred_.begin(), deferred_.end(), e->first) == deferred_.end()) {
                onlyDeferred = false;
                break;
            }
        // Writing a running clock 60 times a second costs a transaction each for nothing.
        if (onlyDeferred) return;
    }
    Commit();
}

void Prefs::Commit() {
    if (!HasPendingChanges()) return;
    // May set db_ and queue the whole map, in which case the commit goes on below with everything.
    if (!db_ && retrying_) RetryAttach(false);
    if (!db_) { // memory only: nothing to write, though deletions wait for the file while it is retried
        pending_.clear();
        keep_.clear();
        // With pending_ dropped, this flag alone remembers that the file is behind, so a retry
        // still comes when nothing more changes. Deletions are kept because queueing the map
        // cannot show a key that is gone.
        unsaved_ = retrying_;
        if (!retrying_) {
            deleted_.clear();
            clearPending_ = false;
        }
        return;
    }
    unsaved_ = false;
    Db& db = *db_;
    if (db.autoPages > 0) db.Backstop();
    std::string why;
    bool full = false;
    int rc = WriteChanges(why, full);
    // One more try, only if the disk was full and folding the WAL gave room. The first transaction
    // was rolled back, so everything is written again from the start.
    if (rc != SQLITE_DONE && full && db.MakeRoom()) rc = WriteChanges(why, full);
    if (rc != SQLITE_DONE) {
        int primary = rc & 0xff;
        ReportWriteFailure(why, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
        return; // the changes stay pending for the next commit
    }
    pending_.clear();
    deleted_.clear();
    keep_.clear();
    clearPending_ = false;
    // Any commit that lands restarts the wait, since it has written the deferred keys too.
    nextDeferredWrite_ = std::chrono::steady_clock::now() + kDeferredWait;
    if (reportedWriteFailure_) LogInfo("prefs: saving works again");
    failedCommits_ = 0;
    reportedWriteFailure_ = false;
}

// One transaction of every change; SQLITE_DONE when it landed. A failure is rolled back, with its
// reason in `why` and `full` telling whether the disk had no room.
int Prefs::WriteChanges(std::string& why, bool& full) {
    Db& db = *db_;
    // The reset follows the step at once, so the statement can be used again and does not stand in
    // the way of the commit or rollback. The step's own result is what is returned.
    auto run = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    };
    auto bindKey = [](sqlite3_stmt* s, const std::string& key) {
        // SQLITE_STATIC means SQLite keeps the pointer and copies nothing, so the string must stay
        // unchanged until the step; the keys in deleted_ and pending_ do.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    };

    // Each stage below runs only while rc is SQLITE_DONE, so the first failure skips the rest and
    // reaches the rollback.
    int rc = run(db.begin.get());
    // Rows that could not be read are copied aside before anything can be written over them.
    if (rc == SQLITE_DONE && !keep_.empty()) {
        int kept = KeepUnreadable(db.conn, keep_);
        int primary = kept & 0xff;
        // A full disk, an I/O error or a lock may pass, so these fail the whole commit and keep_
        // stays for the next one. Other errors would come back each time and block saving for
        // good.
        if (kept == SQLITE_DONE || primary == SQLITE_FULL || primary == SQLITE_IOERR ||
            primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            rc = kept;
        } else { // a side table of another shape: the progress matters more than the copies
            LogWarning("prefs: cannot keep unreadable rows in prefs_unreadable (" + ErrorText(db.conn, kept) +
                       ")");
            keep_.clear();
        }
    }
    // The clearing comes before the deletions and the upserts: after DeleteAll and then SetInt,
    // the table holds only the new key.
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
            // One buffer serves every list to save allocations. It is bound without a copy, so it
            // must not change before run(up) below.
            db.scratch.clear();
            AppendIntList(db.scratch, std::get<std::vector<int32_t>>(value));
            sqlite3_bind_text(up, 3, db.scratch.data(), static_cast<int>(db.scratch.size()), SQLITE_STATIC);
            break;
        }
        rc = run(up);
    }
    if (rc == SQLITE_DONE) rc = run(db.commit.get());
    if (rc != SQLITE_DONE) {
        // The error text and the errno are read before the rollback, which would replace them.
        why = ErrorText(db.conn, rc);
        full = IsDiskFull(db.conn, rc);
        // SQLite ends the transaction by itself on some errors, and there is none if BEGIN failed;
        // autocommit being on tells both, and a rollback would then only fail.
        if (!sqlite3_get_autocommit(db.conn)) run(db.rollback.get());
    }
    return rc;
}

void Prefs::ReportWriteFailure(const std::string& why, bool transient) {
    ++failedCommits_;
    // A lock is logged at the 120th failed commit in a row, other failures at the first. After
    // that the log stays quiet until a commit lands and resets both the count and the flag.
    if (reportedWriteFailure_ || (transient && failedCommits_ < kBusyCommitsBeforeReport)) return;
    reportedWriteFailure_ = true;
    LogError("prefs: cannot save to " + path_.string() + " (" + why + "); play goes on, saving is retried");
}

} // namespace engine
