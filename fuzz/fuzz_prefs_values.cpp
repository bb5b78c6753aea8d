// Typed values read back from the prefs table of a real SQLite file that another program (or a
// damaged disk) filled with any rows: any key, any type name, any storage class and value. Opening
// never faults; a row is loaded exactly when its value fits its type, loaded as that value; dates
// read through PlayerPrefs; and what the store writes back reads back the same.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

const char* const kTypes[] = {"int", "float", "string", "intlist"};

struct Row {
    std::string key, type;
    int storage = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string text;
};

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_prefs_values: check on line %d failed\n", line);
    std::abort();
}

const fs::path& Dir() {
    static const fs::path dir = [] {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string tmpl = base + "/quiver-fuzz-prefs-XXXXXX";
        Check(mkdtemp(tmpl.data()) != nullptr);
        return fs::path(tmpl);
    }();
    return dir;
}

std::vector<Row> Rows(FuzzedDataProvider& in) {
    std::vector<Row> rows;
    const int n = in.ConsumeIntegralInRange(0, 6);
    for (int k = 0; k < n; ++k) {
        Row r;
        r.key = in.ConsumeRandomLengthString(12);
        uint8_t t = in.ConsumeIntegral<uint8_t>();
        r.type = t < 240 ? kTypes[t % 4] : in.ConsumeRandomLengthString(8);
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            r.storage = SQLITE_INTEGER;
            r.i = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegral<int64_t>();
            break;
        case 1: {
            r.storage = SQLITE_FLOAT;
            uint64_t bits = in.ConsumeIntegral<uint64_t>();
            std::memcpy(&r.d, &bits, sizeof r.d);
            if (in.ConsumeBool()) r.d = static_cast<float>(in.ConsumeFloatingPoint<float>());
            break;
        }
        case 2:
        case 3:
            r.storage = SQLITE_TEXT;
            r.text = in.ConsumeRandomLengthString(64);
            break;
        case 4:
            r.storage = SQLITE_BLOB;
            r.text = in.ConsumeRandomLengthString(16);
            break;
        default:
            break;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

void WriteTable(const fs::path& file, const std::vector<Row>& rows, std::map<std::string, Row>& last) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
    Check(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", nullptr,
                       nullptr, nullptr) == SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", -1, &st, nullptr) ==
          SQLITE_OK);
    for (const Row& r : rows) {
        sqlite3_bind_text(st, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, r.type.data(), static_cast<int>(r.type.size()), SQLITE_TRANSIENT);
        if (r.storage == SQLITE_INTEGER) sqlite3_bind_int64(st, 3, r.i);
        if (r.storage == SQLITE_FLOAT) sqlite3_bind_double(st, 3, r.d);
        if (r.storage == SQLITE_TEXT)
            sqlite3_bind_text(st, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_TRANSIENT);
        if (r.storage == SQLITE_BLOB)
            sqlite3_bind_blob(st, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_TRANSIENT);
        if (r.storage == SQLITE_NULL) sqlite3_bind_null(st, 3);
        Check(sqlite3_step(st) == SQLITE_DONE);
        sqlite3_reset(st);
        last[r.key] = r;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// What the store must make of a row stored as its type says; false for any other row.
bool Expected(const Row& r, Prefs::Value& out) {
    // SQLite keeps a NaN as NULL, and a text key with a NUL in it reads back cut short.
    if (r.key.find('\0') != std::string::npos || r.type.find('\0') != std::string::npos) return false;
    if (r.type == "int" && r.storage == SQLITE_INTEGER && r.i >= std::numeric_limits<int32_t>::min() &&
        r.i <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(r.i);
        return true;
    }
    if (r.type == "float" && (r.storage == SQLITE_FLOAT || r.storage == SQLITE_INTEGER)) {
        double v = r.storage == SQLITE_FLOAT ? r.d : static_cast<double>(r.i);
        if (std::isnan(v)) return false;
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(v);
        return true;
    }
    if (r.type == "string" && r.storage == SQLITE_TEXT) {
        out = r.text;
        return true;
    }
    if (r.type == "intlist" && r.storage == SQLITE_TEXT) {
        if (auto list = engine::DecodeIntList(r.text)) {
            out = *list;
            return true;
        }
    }
    return false;
}

bool Same(const Prefs::Value& a, const Prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof *f) == 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {}); // skipped rows are logged: keep quiet
    Dir(); // made before the handler below, so it is still there when the handler runs
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Dir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const fs::path& dir = Dir();
    const fs::path file = dir / "prefs.sqlite3";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);

    std::map<std::string, Row> rows;
    WriteTable(file, Rows(in), rows);

    std::map<std::string, Prefs::Value> copies;
    {
        Prefs store;
        Check(store.Open(dir));
        for (const auto& [key, row] : rows) {
            Prefs::Value want;
            bool strict = Expected(row, want);
            if (row.key.find('\0') != std::string::npos) continue; // read back as another key
            // A row stored as its type says loads as exactly that; another may be read leniently
            // where its meaning is plain, but whatever loads has the type the row declares.
            if (strict) {
                Check(store.HasKey(key));
                Check(Same(store.All().find(key)->second, want));
            } else if (store.HasKey(key)) {
                const Prefs::Value& got = store.All().find(key)->second;
                static const char* kTypes[] = {"int", "float", "string", "intlist"};
                Check(row.type == kTypes[got.index()]);
            }
        }
        // The game's readers over whatever was loaded.
        engine::PlayerPrefs::Install(&store);
        for (const auto& [key, value] : store.All()) {
            (void)engine::PlayerPrefs::GetDate(key);
            (void)engine::PlayerPrefs::GetIntList(key);
            copies.emplace(key + "\x01", value);
        }
        engine::PlayerPrefs::Install(nullptr);
        for (const auto& [key, value] : copies) {
            if (const auto* v = std::get_if<int32_t>(&value)) store.SetInt(key, *v);
            if (const auto* v = std::get_if<float>(&value)) store.SetFloat(key, *v);
            if (const auto* v = std::get_if<std::string>(&value)) store.SetString(key, *v);
            if (const auto* v = std::get_if<std::vector<int32_t>>(&value)) store.SetIntList(key, *v);
        }
        store.Commit();
    }
    Prefs again;
    Check(again.Open(dir));
    for (const auto& [key, value] : copies) {
        auto it = again.All().find(key);
        Check(it != again.All().end() && Same(it->second, value));
    }
    return 0;
}
