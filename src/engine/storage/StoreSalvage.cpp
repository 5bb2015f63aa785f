#include "engine/storage/StoreSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <system_error>

namespace engine {
namespace {

struct Row {
    int64_t rowid = 0;
    std::string value;
};

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs one query to its end or its first error; false when it stopped on an error.
template <typename OnRow>
bool Scan(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

}  // namespace

KeyValueStore::Damage StoreSalvage::Read(const std::filesystem::path& file, const std::string& reason) {
    KeyValueStore::Damage damage;
    damage.reason = reason;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        damage.unnamedLosses = true;
        return damage;
    }
    std::map<std::string, Row> rows;
    const auto keep = [&rows](sqlite3_stmt* s) {
        // Every row the store wrote holds two texts; anything else is what a broken page makes up.
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT || sqlite3_column_type(s, 2) != SQLITE_TEXT) return;
        const int64_t rowid = sqlite3_column_int64(s, 0);
        const auto [it, added] = rows.try_emplace(Text(s, 1), Row{rowid, Text(s, 2)});
        // Of a key stored twice, the row written last is the newest.
        if (!added && rowid > it->second.rowid) it->second = {rowid, Text(s, 2)};
    };
    const bool forward = Scan(db, "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid", keep);
    const bool backward =
        forward || Scan(db, "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid DESC", keep);
    // The index is a tree of its own: it may still name keys whose rows are gone.
    std::vector<std::string> named;
    const bool indexed = Scan(db, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
                              [&named](sqlite3_stmt* s) {
                                  if (sqlite3_column_type(s, 0) == SQLITE_TEXT) named.push_back(Text(s, 0));
                              });
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, value FROM prefs WHERE key = ?1 AND typeof(value) = 'text'", -1,
                       &lookup, nullptr);
    for (const std::string& key : named) {
        if (rows.count(key)) continue;
        bool found = false;
        if (lookup) {
            sqlite3_bind_text(lookup, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(lookup) == SQLITE_ROW) {
                rows[key] = {sqlite3_column_int64(lookup, 0), Text(lookup, 1)};
                found = true;
            }
            sqlite3_reset(lookup);
        }
        if (!found) damage.lost.push_back(key);
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
    // Both scans stopped early, or there was no table to scan: rows in between may be gone unnamed.
    damage.unnamedLosses = !forward && !(backward && indexed);
    for (auto& [key, row] : rows) damage.readable.emplace_back(key, std::move(row.value));
    return damage;
}

std::filesystem::path StoreSalvage::AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    std::error_code ignored;
    for (int n = 2;
         std::filesystem::exists(name, ignored) || std::filesystem::exists(name.string() + "-wal", ignored);
         ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void StoreSalvage::MoveAside(const std::filesystem::path& file, const std::filesystem::path& keptAs) {
    // The log first: a copy without its log would lose the newest rows, a log without its database none.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        std::error_code error;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, keptAs.string() + suffix, error);
        if (error)
            throw StoreError("store " + file.string() +
                             " is damaged and cannot be kept aside: " + error.message());
    }
    std::error_code error;
    std::filesystem::rename(file, keptAs, error);
    if (error)
        throw StoreError("store " + file.string() +
                         " is damaged and cannot be kept aside: " + error.message());
}

}  // namespace engine
