#pragma once

#include <filesystem>

#include "engine/storage/SqliteKeyValueStore.h"

/// A real store that counts the full checkpoints it starts, and keeps what was stored at the first one.
class CheckpointCountingStore : public engine::SqliteKeyValueStore {
  public:
    explicit CheckpointCountingStore(const std::filesystem::path& file)
        : SqliteKeyValueStore(file, Durability::Process) {}

    int started = 0;

  protected:
    void CheckpointFully() override {
        ++started;
        SqliteKeyValueStore::CheckpointFully();
    }
};
