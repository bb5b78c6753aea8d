#pragma once
// The preferences store: ints, floats, strings and int lists under text keys, kept in memory and
// written through to one SQLite file. Changes are committed in one transaction by Commit(), which
// the frame loop calls at the end of every frame that changed something.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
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

    // Opens (creating if needed, mode 0600) `dir`/prefs.sqlite3 and loads every key into memory.
    // A file that is not a readable store is renamed aside to prefs.sqlite3.corrupt-<timestamp>
    // and the store starts empty. Returns false only when no file could be used at all; the store
    // then works from memory alone. Failures are logged.
    bool Open(const std::filesystem::path& dir);
    // Memory only (tests, or when no data directory can be made).
    void OpenInMemory();
    void Close();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Readers: a missing key (or one of another type) reads as the given default.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    std::vector<int32_t> GetIntList(const std::string& key) const; // missing: empty
    const std::vector<int32_t>* PeekIntList(const std::string& key) const; // no copy; null if missing

    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    void SetIntList(const std::string& key, const std::vector<int32_t>& v);

    // Writes every change since the last commit in one transaction. Cheap when nothing changed.
    // A failing disk (read-only, full) is logged once and play goes on from memory.
    void Commit();
    bool HasPendingChanges() const { return !dirty_.empty(); }
    // Folds the WAL back into the main file; never called on the frame thread during play.
    void Checkpoint();

    // Every stored key with its value, for the automation dump and tests.
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }
    static Type TypeOf(const Value& v) { return static_cast<Type>(v.index()); }
    const std::filesystem::path& FilePath() const { return path_; }
    bool IsPersistent() const;

private:
    struct Db;
    void Set(const std::string& key, Value v);
    void LoadAll();

    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, bool, std::less<>> dirty_; // key -> deleted?
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    bool reportedWriteFailure_ = false;
};

// Int lists travel as JSON arrays of integers ("[0,32,33]").
std::string EncodeIntList(const std::vector<int32_t>& list);
std::optional<std::vector<int32_t>> DecodeIntList(const std::string& text);

} // namespace engine
