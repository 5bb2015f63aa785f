#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"

/// A real store whose writes of one key (or of every key, "*") fail as on a full disk, after `passes` of
/// them.
class RefusingStore : public engine::SqliteKeyValueStore {
  public:
    explicit RefusingStore(const std::filesystem::path& file)
        : SqliteKeyValueStore(file, Durability::Process), file_(file) {}

    std::string refused;
    /// Writes of the refused key let through first.
    int passes = 0;

    void SetString(const std::string& key, const std::string& value) override {
        if ((refused == "*" || key == refused) && passes-- <= 0)
            throw engine::StoreError("store " + file_.string() + ": cannot write \"" + key +
                                     "\": database or disk is full");
        SqliteKeyValueStore::SetString(key, value);
    }

  private:
    std::filesystem::path file_;
};
