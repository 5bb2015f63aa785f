#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The store in one SQLite file: a table of text keys and text values in WAL mode, one transaction a set.
/// Every statement is prepared once and takes keys and values as bound parameters. The log is copied back
/// into the database in the background once it holds kCheckpointFrames pages.
class SqliteKeyValueStore : public KeyValueStore {
  public:
    static constexpr int kCheckpointFrames = 1000;

    /// Throws StoreError when the file or its folder cannot be created or is not a store.
    SqliteKeyValueStore(const std::filesystem::path& file, Durability durability);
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

    /// Background checkpoints run so far.
    int checkpoints() const { return checkpointer_->completed(); }
    /// Whether the last background checkpoint copied the whole log back.
    bool logFolded() const { return checkpointer_->folded(); }

  private:
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);
    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;
    /// Reads the key's text into out; false when the key is absent.
    bool Read(const std::string& key, std::string& out) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace engine
