#pragma once
// engine/prefs: the preferences store on one SQLite file and the PlayerPrefs front the game
// calls. Uses core/ and SQLite.
//
// The preferences store: ints, floats, strings and int lists under text keys, kept in memory and
// written through to one SQLite file. Changes are committed in one transaction by Commit(), which
// the frame loop calls at the end of every frame that changed something.
//
// The file is `dir`/prefs.sqlite3 with one table, prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value), type being "int" (INTEGER), "float" (REAL), "string" (TEXT) or "intlist" (TEXT holding a
// JSON array such as [0,32,33]). It runs in WAL mode with synchronous=NORMAL: a killed process loses
// at most the frame it was in (a second of the keys given to DeferKey()). SQLite's own checkpoints
// are off; the WAL is folded back by a worker thread on a second connection once it grows past a
// threshold of a few dozen pages, and at Close().
// Only when commits come back to back with no pause for the worker (fast headless runs) does a commit
// fold the WAL itself, once it is four times the threshold. A commit that fails for want of disk
// space folds the WAL, cuts it to nothing and tries once more; what still cannot be written stays
// pending and goes with the next commit.
//
// A row whose value does not match its type is read where its meaning is plain (the text "1" or the
// real 1.0 as the int 1); one that cannot be read is logged, reads as the default, and is copied into
// a side table prefs_unreadable(key, type, value, "when") before anything is written over it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
  public:
    enum class Type { Int, Float, String, IntList };
    using Value = std::variant<int32_t, float, std::string, std::vector<int32_t>>;

    Prefs();
    ~Prefs(); // commits what is pending, checkpoints the WAL and closes the file
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (creating if needed: the directory 0700, the file 0600) `dir`/prefs.sqlite3 and loads
    // every key into memory. A file that is not a readable store is renamed aside to
    // prefs.sqlite3.corrupt-<timestamp> and the store starts empty on a fresh file. A file that can be
    // read but not written (read-only directory or file) is loaded and the store goes on from memory.
    // A file that cannot be written now (a full disk, a file-size limit, a read-only file) is tried
    // again about every second by Commit() while play goes on from memory; once it opens, everything
    // the session holds is saved. A path that is not a regular file (a FIFO, a directory, a link) is
    // refused unopened and the store stays in memory.
    // Returns true when changes will be saved (IsPersistent()); failures are logged once.
    bool Open(const std::filesystem::path& dir);
    // Memory only (tests, or when no data directory can be made).
    void OpenInMemory();
    // The file's values, read without writing anything (not even a WAL), then memory only: for a
    // data directory this copy may not write.
    void OpenReadOnly(const std::filesystem::path& dir);
    // Commits, checkpoints and closes the file; the values stay readable in memory.
    void Close();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Readers: a missing key reads as the given default. A value of another type is taken where its
    // meaning is plain (GetInt: a float with no fraction, integer text, a one-element list; GetFloat:
    // an int or number text; GetIntList: list text); otherwise it reads as the default, logged once.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    std::vector<int32_t> GetIntList(const std::string& key) const;         // missing: empty
    const std::vector<int32_t>* PeekIntList(const std::string& key) const; // no copy; null if missing

    // A writer replaces whatever the key held, whatever its type. Writing the value a key already
    // holds changes nothing.
    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    void SetIntList(const std::string& key, const std::vector<int32_t>& v);

    // Where a key stands in the store, kept by a caller that reads or writes it at every step (a
    // running clock): the same reads and writes as above, without the search, until an entry is
    // added or removed in any store. A default Slot finds its key on first use.
    struct Slot {
        const Prefs* store = nullptr;
        uint64_t layout = 0;
        void* entry = nullptr; // an Entry, or null while the key is absent
    };
    int32_t GetInt(Slot& slot, std::string_view key, int32_t def = 0) const;
    float GetFloat(Slot& slot, std::string_view key, float def = 0.0f) const;
    void SetFloat(Slot& slot, std::string_view key, float v);

    // Writes every change since the last commit in one transaction. Cheap when nothing changed.
    // It never waits for a lock. A failing disk (read-only, full, locked by another program) is
    // logged once; the changes stay pending and are retried by the next Commit().
    void Commit();
    // The frame loop's commit. Keys marked by DeferKey() change at every step (running clocks):
    // when nothing else changed, their changes wait until a second has passed since the last write,
    // and otherwise go with the frame's commit. A killed process loses at most that second of them.
    void CommitFrame();
    void DeferKey(const std::string& key);
    static constexpr std::chrono::milliseconds kDeferredWait{1000};
    // Also true while a file that could not be opened for writing is retried with changes unsaved.
    bool HasPendingChanges() const {
        return clearPending_ || !pending_.empty() || !deleted_.empty() || unsaved_;
    }
    // Folds the WAL back into the main file on a second connection, without blocking Commit(). Safe
    // to call from a worker thread while the frame thread commits, but not during Open()/Close().
    void Checkpoint();
    // WAL size (in pages) at which a commit asks the worker thread for a checkpoint; 0 turns the
    // automatic checkpoints off (Checkpoint() and Close() still fold the WAL).
    void SetAutoCheckpointPages(int pages);
    static constexpr int kDefaultAutoCheckpointPages = 32;
    // Commits that come back to back (headless runs) leave the worker no pause to fold in: with this
    // on, a commit folds the WAL itself once it reaches the threshold, so the WAL stays as small as in
    // a window.
    void SetFoldOnCommit(bool on);

    // Every stored key with its value, for the automation dump and tests.
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }
    static Type TypeOf(const Value& v) { return static_cast<Type>(v.index()); }
    const std::filesystem::path& FilePath() const { return path_; }
    bool IsPersistent() const;

  private:
    struct Db;
    using Entry = std::pair<const std::string, Value>;
    enum class Attached { Yes, NotYet, Never };
    Attached Attach(bool load);
    void RetryAttach(bool now);
    static constexpr std::chrono::milliseconds kAttachRetry{1000};
    template <class T>
    void Put(const std::string& key, const T& v);
    void ForgetPending();
    int WriteChanges(std::string& why, bool& full);
    void ReportWriteFailure(const std::string& why, bool transient);
    void Unreadable(const Entry& entry, const char* wanted) const;
    Entry* Locate(Slot& slot, std::string_view key) const;
    template <class T>
    void Replace(Entry& entry, const T& v);
    int32_t IntOf(const Entry& entry, int32_t def) const;
    float FloatOf(const Entry& entry, float def) const;

    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last commit. Entries are kept by address (map nodes do not move) so that a
    // frame that sets the same keys again allocates nothing.
    std::vector<Entry*> pending_;
    std::vector<std::string> deleted_;
    bool clearPending_ = false; // DeleteAll() since the last commit
    // Keys whose stored rows are copied into prefs_unreadable by the next commit, before it writes.
    mutable std::vector<std::string> keep_;
    mutable std::vector<std::string> reportedReads_; // wrong-type reads already logged
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    int autoCheckpointPages_ = kDefaultAutoCheckpointPages;
    bool foldOnCommit_ = false;
    bool retrying_ = false, unsaved_ = false; // the file is tried again; changes wait in memory
    std::chrono::steady_clock::time_point nextAttach_;
    int failedCommits_ = 0; // in a row
    bool reportedWriteFailure_ = false;
    std::vector<std::string> deferred_;
    std::chrono::steady_clock::time_point nextDeferredWrite_;
    // Moves whenever an entry is added or removed in any store (what a Slot relies on).
    static inline uint64_t layout_ = 1;
};

// Int lists travel as JSON arrays of integers ("[0,32,33]").
std::string EncodeIntList(const std::vector<int32_t>& list);
std::optional<std::vector<int32_t>> DecodeIntList(const std::string& text);

} // namespace engine
