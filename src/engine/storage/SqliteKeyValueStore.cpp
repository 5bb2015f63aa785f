#include "engine/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/RegularFile.h"
#include "engine/storage/StoreSalvage.h"

namespace engine {
namespace {
// Leaves a cached statement ready for its next use whichever way the call ends.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    // A statement left on a row keeps its read transaction open, and a checkpoint cannot copy
    // frames past an open reader's snapshot.
    ~ResetOnExit() { sqlite3_reset(statement_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// Parameter indexes start at 1. The explicit size keeps zero bytes inside a text, and
// SQLITE_TRANSIENT makes SQLite take its own copy, so text may go away before the statement is
// stepped.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// The check's report without its banner, its lines joined.
std::string OneLine(std::string text) {
    // With the banner in front, "*** in database main ***\nA\nB" becomes "A;B".
    const std::string banner = "*** in database main ***\n";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

bool IsDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// A private folder that goes with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "grumbo-prefs-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file, Durability durability)
    : file_(file) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw StoreError("cannot create the folder of " + file.string() + ": " + error.message());
    if (!Connect(file_, Access::Write, durability)) Rebuild(durability);
}

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file, ReadOnly) : file_(file) {
    try {
        if (!Connect(file_, Access::Read, Durability::Process)) {
            fromMemory_ = true;
            rows_ = damage_->readable;
        }
    } catch (const StoreError& refused) {
        // A read-only connection cannot make the log's index in a read-only folder, nor roll back a journal
        // that a kill left behind: a copy can, and the file stays as it is.
        try {
            ReadFromCopy();
        } catch (const StoreError&) {
            throw refused;
        }
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Disconnect();
}

bool SqliteKeyValueStore::Connect(const std::filesystem::path& at, Access access, Durability durability) {
    const bool writable = access == Access::Write;
    const int flags = writable                 ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::Read ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(at.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? Reason() : "out of memory";
        Disconnect();
        throw StoreError("cannot open the store " + file_.string() + ": " + message);
    }
    try {
        // Another process (the prefs command) may hold the file for a moment.
        sqlite3_busy_timeout(db_, 2000);
        // A browser page's file system gives every mapping of a file its own copy, so connections there
        // cannot share the log's index: the page keeps one connection and the index in its memory.
        if (writable && WalCheckpointer::kSharesConnection) Execute("PRAGMA locking_mode=EXCLUSIVE");
        // A quick look at every page before anything is written: a damaged file is not written into.
        std::string verdict;
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) verdict = ColumnText(check, 0);
        if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_finalize(check);
        if (code != SQLITE_OK && !IsDamage(code)) Fail("cannot read the file");
        if (IsDamage(code) || (code == SQLITE_OK && verdict != "ok")) {
            const std::string reason = OneLine(code != SQLITE_OK ? sqlite3_errmsg(db_) : verdict);
            Disconnect();
            damage_ = StoreSalvage::Read(at, reason);
            return false;
        }
        if (!writable) {
            // A kill in the first moments can leave a file without the table: nothing was stored yet.
            sqlite3_stmt* table = nullptr;
            code =
                sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                                   -1, &table, nullptr);
            if (code == SQLITE_OK) code = sqlite3_step(table);
            sqlite3_finalize(table);
            if (code != SQLITE_ROW && code != SQLITE_DONE) Fail("cannot read the file");
            if (code == SQLITE_DONE) {
                Disconnect();
                fromMemory_ = true;
                return true;
            }
        }
        if (writable) {
            // SQLite opens a file it may not write for reading; its message would be "not an error".
            if (sqlite3_db_readonly(db_, "main") == 1)
                throw StoreError(
                    "store " + file_.string() + ": cannot write the file: " +
                    (::access(file_.c_str(), W_OK) != 0 ? std::strerror(errno) : "it is read-only"));
            Execute("PRAGMA journal_mode=WAL");
            // In WAL mode NORMAL syncs only at checkpoints: a committed set is in the operating system's page
            // cache when it returns, which a killed or crashed process cannot lose; FULL also syncs every
            // commit.
            Execute(durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                        : "PRAGMA synchronous=NORMAL");
            // Checkpoints run on their own thread instead of inside whichever set fills the log.
            Execute("PRAGMA wal_autocheckpoint=0");
            Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
            upsert_ = Prepare(
                "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                "excluded.value");
            delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
        }
        select_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
        selectAll_ = Prepare("SELECT key, value FROM prefs ORDER BY key");
        if (writable) {
            checkpointer_ = std::make_unique<WalCheckpointer>(file_, db_);
            sqlite3_wal_hook(db_, &SqliteKeyValueStore::OnCommit, this);
        }
    } catch (...) {
        Disconnect();
        throw;
    }
    return true;
}

void SqliteKeyValueStore::ReadFromCopy() {
    const TemporaryFolder folder;
    if (folder.path().empty())
        throw StoreError("store " + file_.string() + ": no temporary folder for a copy");
    const std::filesystem::path copy = folder.path() / file_.filename();
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::error_code error;
        const std::filesystem::path from = file_.string() + suffix;
        if (*suffix && !std::filesystem::exists(from, error)) continue;
        std::filesystem::copy_file(from, copy.string() + suffix, error);
        if (error) throw StoreError("store " + file_.string() + ": cannot copy it: " + error.message());
    }
    if (!Connect(copy, Access::ReadCopy, Durability::Process)) {
        rows_ = damage_->readable;
    } else if (db_) {
        rows_ = All();
        Disconnect();
    }
    fromMemory_ = true;
}

void SqliteKeyValueStore::Disconnect() noexcept {
    // The checkpoint connection closes first, so that closing the last one folds the log into the database.
    checkpointer_.reset();
    // Statements go before the connection, because sqlite3_close refuses while one is unfinalized.
    // Both calls accept null, so this also works on a half-opened store and when called twice.
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &selectAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteKeyValueStore::Rebuild(Durability durability) {
    damage_->keptAs = StoreSalvage::AsideName(file_);
    StoreSalvage::MoveAside(file_, damage_->keptAs);
    if (!Connect(file_, Access::Write, durability))
        throw StoreError("store " + file_.string() + ": a new file is damaged too");
    {
        Transaction rebuild(*this);
        for (const auto& [key, value] : damage_->readable) SetString(key, value);
        rebuild.Commit();
    }
    std::string lost;
    for (const std::string& key : damage_->lost) lost += (lost.empty() ? "" : ", ") + key;
    if (damage_->unnamedLosses) lost += lost.empty() ? "rows that cannot be named" : ", and unnamed rows";
    Log::Warning("store ", file_.string(), " was damaged (", damage_->reason, "); kept it as ",
                 damage_->keptAs.string(), " and rebuilt it from ", damage_->readable.size(),
                 " keys; lost: ", lost.empty() ? "nothing" : lost);
}

int SqliteKeyValueStore::OnCommit(void* self, sqlite3*, const char*, int frames) {
    auto* store = static_cast<SqliteKeyValueStore*>(self);
    store->checkpointer_->Committed();
    if (frames >= kCheckpointFrames) store->checkpointer_->Request();
    if (std::string failure = store->checkpointer_->TakeFailure(); !failure.empty())
        Log::Warning("store ", store->file_.string(), ": ", failure);
    NotifyCommitted();
    return SQLITE_OK;
}

void SqliteKeyValueStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);  // the same as SQLite's message, which Reason() completes
        const std::string text = Reason();
        throw StoreError("store " + file_.string() + ": cannot set the file up (" + sql + "): " + text);
    }
}

sqlite3_stmt* SqliteKeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        Fail(std::string("cannot prepare ") + sql);
    return statement;
}

std::string SqliteKeyValueStore::Reason() const {
    // Called straight after the failed call: errno still holds its last system error.
    const int lastError = errno;
    std::string reason = sqlite3_errmsg(db_);
    // "disk I/O error" and "unable to open database file" say what failed, the system says why. SQLite keeps
    // the system's error only where a statement fails, not where its commit does; its own file layer reads
    // errno then, as is done here.
    const int code = sqlite3_extended_errcode(db_) & 0xff;
    int cause = sqlite3_system_errno(db_);
    if (cause == 0) cause = lastError;
    if (cause != 0 && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN))
        reason += std::string(" (") + std::strerror(cause) + ")";
    return reason;
}

void SqliteKeyValueStore::Fail(const std::string& what) const {
    throw StoreError("store " + file_.string() + ": " + what + ": " + Reason());
}

void SqliteKeyValueStore::FailWrite(const std::string& what) {
    writeFailure_ = "store " + file_.string() + ": " + what + ": " + Reason();
    throw StoreError(writeFailure_);
}

void SqliteKeyValueStore::CheckWritable() const {
    if (!writeFailure_.empty()) throw StoreError(writeFailure_);
    // upsert_ is prepared only by a writable Connect, so null marks a store opened for reading.
    if (!upsert_) throw StoreError("store " + file_.string() + ": opened for reading only");
}

void SqliteKeyValueStore::BeginTransaction() {
    CheckWritable();
    // Immediate: the write lock is taken now, so that no other connection can make the commit wait.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        FailWrite("cannot start a change");
}

void SqliteKeyValueStore::CommitTransaction() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    const std::string reason = Reason();
    RollbackTransaction();
    writeFailure_ = "store " + file_.string() + ": cannot store a change: " + reason;
    throw StoreError(writeFailure_);
}

void SqliteKeyValueStore::RollbackTransaction() noexcept {
    // A failed write may have ended the transaction already.
    if (db_ && !sqlite3_get_autocommit(db_) &&
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("store ", file_.string(), ": cannot undo a change: ", Reason());
}

void SqliteKeyValueStore::CheckpointFully() {
    if (checkpointer_) checkpointer_->Request(true);
}

std::filesystem::path SqliteKeyValueStore::KeepAside(const std::string& key) {
    std::string text;
    if (!Read(key, text)) return {};
    const std::filesystem::path kept = StoreSalvage::AsideName(file_.string() + "." + key);
    RegularFile copy = RegularFile::Open(kept, RegularFile::Mode::Replace);
    if (!copy.Write(text))
        throw StoreError("store " + file_.string() + ": \"" + key +
                         "\" does not parse and cannot be kept aside as " + kept.string() + ": " +
                         copy.error());
    return kept;
}

bool SqliteKeyValueStore::Read(const std::string& key, std::string& out) const {
    if (fromMemory_) {
        const auto& rows = rows_;
        const auto it = std::lower_bound(rows.begin(), rows.end(), key,
                                         [](const auto& row, const std::string& k) { return row.first < k; });
        if (it == rows.end() || it->first != key) return false;
        out = it->second;
        return true;
    }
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
    // The whole text must be one integer in range: "12" gives 12, while "12x" stops before the
    // end, "99999999999" overflows, and "", "+5" and " 5" do not parse.
    if (error != std::errc() || last != end) {
        Log::Warning("store: \"", key, "\" holds ", Excerpt(text), ", not an integer; reading ",
                     defaultValue);
        return defaultValue;
    }
    return value;
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::string text;
    // A key stored with an empty text gives that empty text, not the default.
    return Read(key, text) ? text : defaultValue;
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    CheckWritable();
    ResetOnExit reset(upsert_);
    BindText(upsert_, 1, key);
    BindText(upsert_, 2, value);
    // Outside a Transaction this step is its own commit, so OnCommit has run by the time it
    // returns.
    if (sqlite3_step(upsert_) != SQLITE_DONE) FailWrite("cannot write \"" + key + "\"");
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    CheckWritable();
    ResetOnExit reset(delete_);
    BindText(delete_, 1, key);
    // Deleting an absent key also ends in SQLITE_DONE and is no error.
    if (sqlite3_step(delete_) != SQLITE_DONE) FailWrite("cannot delete \"" + key + "\"");
}

std::vector<std::pair<std::string, std::string>> SqliteKeyValueStore::All() const {
    if (fromMemory_) return rows_;
    ResetOnExit reset(selectAll_);
    std::vector<std::pair<std::string, std::string>> rows;
    int step;
    while ((step = sqlite3_step(selectAll_)) == SQLITE_ROW)
        rows.emplace_back(ColumnText(selectAll_, 0), ColumnText(selectAll_, 1));
    if (step != SQLITE_DONE) Fail("cannot list the keys");
    return rows;
}

}  // namespace engine
