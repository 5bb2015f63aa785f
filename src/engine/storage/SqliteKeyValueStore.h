#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The store in one SQLite file: a table of text keys and text values in WAL mode, one transaction a set or
/// a Transaction. Every statement is prepared once and takes keys and values as bound parameters. The file
/// is checked when it opens; a damaged one is kept aside and the store rebuilt from what can be read. The
/// log is copied back into the database in the background once it holds kCheckpointFrames pages, in full
/// when asked and when the store is idle (see WalCheckpointer).
class SqliteKeyValueStore : public KeyValueStore {
  public:
    static constexpr int kCheckpointFrames = 1000;
    struct ReadOnly {};

    /// Throws StoreError when the file or its folder cannot be created or written.
    SqliteKeyValueStore(const std::filesystem::path& file, Durability durability);
    /// Reads an existing file and never writes it or its folder; throws StoreError when it cannot be read at
    /// all. What a read-only connection cannot open (a read-only folder without the log's index, a journal
    /// left by a kill) is read from a private copy; a file without the table yet reads as empty.
    SqliteKeyValueStore(const std::filesystem::path& file, ReadOnly);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> All() const override;
    const std::optional<Damage>& damage() const override { return damage_; }
    std::filesystem::path KeepAside(const std::string& key) override;

    /// Background checkpoints run so far.
    int checkpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }
    /// Whether the last background checkpoint copied the whole log back.
    bool logFolded() const { return checkpointer_ && checkpointer_->folded(); }
    /// Full checkpoints run so far (asked for, or after an idle time).
    int fullCheckpoints() const { return checkpointer_ ? checkpointer_->completedFully() : 0; }

  protected:
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() noexcept override;
    void CheckpointFully() override;

  private:
    enum class Access {
        Write,
        Read,
        /// A private copy of the file, opened to be read: a journal or a log in it may be rolled back.
        ReadCopy,
    };
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);
    /// Opens and checks the file at `at` (file_, or a copy of it); false when it is damaged (damage_ then
    /// says why).
    bool Connect(const std::filesystem::path& at, Access access, Durability durability);
    /// Reads every row of a copy of the file, with its log or journal, made in a private temporary folder.
    void ReadFromCopy();
    void Disconnect() noexcept;
    /// Keeps the damaged file aside, then builds a new store at file_ from what it held.
    void Rebuild(Durability durability);
    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    /// SQLite's message for the last failure, with the system's reason where a file operation failed.
    std::string Reason() const;
    [[noreturn]] void Fail(const std::string& what) const;
    /// A write failed: this and every later write throw the same error.
    [[noreturn]] void FailWrite(const std::string& what);
    void CheckWritable() const;
    /// Reads the key's text into out; false when the key is absent.
    bool Read(const std::string& key, std::string& out) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::optional<Damage> damage_;
    /// Read-only view served from memory: what could be read from a damaged file or a copy, sorted by key.
    bool fromMemory_ = false;
    std::vector<std::pair<std::string, std::string>> rows_;
    std::string writeFailure_;
};

}  // namespace engine
