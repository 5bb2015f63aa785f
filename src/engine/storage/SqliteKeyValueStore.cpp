#include "engine/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Leaves a cached statement ready for its next use whichever way the call ends.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() { sqlite3_reset(statement_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}
}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file, Durability durability)
    : file_(file) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw StoreError("cannot create the folder of " + file.string() + ": " + error.message());

    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the store " + file.string() + ": " + message);
    }
    try {
        // Another process (the prefs command) may hold the file for a moment.
        sqlite3_busy_timeout(db_, 2000);
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL syncs only at checkpoints: a committed set is in the operating system's page
        // cache when it returns, which a killed or crashed process cannot lose; FULL also syncs every commit.
        Execute(durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                    : "PRAGMA synchronous=NORMAL");
        // Checkpoints run on their own thread instead of inside whichever set fills the log.
        Execute("PRAGMA wal_autocheckpoint=0");
        Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
        select_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
        upsert_ = Prepare(
            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
            "excluded.value");
        delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
        selectAll_ = Prepare("SELECT key, value FROM prefs ORDER BY key");
        checkpointer_ = std::make_unique<WalCheckpointer>(file);
        sqlite3_wal_hook(db_, &SqliteKeyValueStore::OnCommit, this);
    } catch (...) {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(delete_);
        sqlite3_finalize(selectAll_);
        sqlite3_close(db_);
        throw;
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // The checkpoint connection closes first, so that closing the last one folds the log into the database.
    checkpointer_.reset();
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(selectAll_);
    sqlite3_close(db_);
}

int SqliteKeyValueStore::OnCommit(void* self, sqlite3*, const char*, int frames) {
    auto* store = static_cast<SqliteKeyValueStore*>(self);
    if (frames >= kCheckpointFrames) store->checkpointer_->Request();
    if (std::string failure = store->checkpointer_->TakeFailure(); !failure.empty())
        Log::Warning("store ", store->file_.string(), ": ", failure);
    NotifyCommitted();
    return SQLITE_OK;
}

void SqliteKeyValueStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("store " + file_.string() + ": " + sql + ": " + text);
    }
}

sqlite3_stmt* SqliteKeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        Fail(std::string("cannot prepare ") + sql);
    return statement;
}

void SqliteKeyValueStore::Fail(const std::string& what) const {
    throw StoreError("store " + file_.string() + ": " + what + ": " + sqlite3_errmsg(db_));
}

bool SqliteKeyValueStore::Read(const std::string& key, std::string& out) const {
    ResetOnExit reset(select_);
    BindText(select_, 1, key);
    const int step = sqlite3_step(select_);
    if (step == SQLITE_DONE) return false;
    if (step != SQLITE_ROW) Fail("cannot read \"" + key + "\"");
    out = ColumnText(select_, 0);
    return true;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const {
    std::string ignored;
    return Read(key, ignored);
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    std::string text;
    if (!Read(key, text)) return defaultValue;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end) {
        Log::Warning("store: \"", key, "\" holds \"", text, "\", not an integer; reading ", defaultValue);
        return defaultValue;
    }
    return value;
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::string text;
    return Read(key, text) ? text : defaultValue;
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    ResetOnExit reset(upsert_);
    BindText(upsert_, 1, key);
    BindText(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) Fail("cannot write \"" + key + "\"");
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    ResetOnExit reset(delete_);
    BindText(delete_, 1, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) Fail("cannot delete \"" + key + "\"");
}

std::vector<std::pair<std::string, std::string>> SqliteKeyValueStore::All() const {
    ResetOnExit reset(selectAll_);
    std::vector<std::pair<std::string, std::string>> rows;
    int step;
    while ((step = sqlite3_step(selectAll_)) == SQLITE_ROW)
        rows.emplace_back(ColumnText(selectAll_, 0), ColumnText(selectAll_, 1));
    if (step != SQLITE_DONE) Fail("cannot list the keys");
    return rows;
}

}  // namespace engine
