#include "engine/storage/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/storage/SqliteKeyValueStore.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& CurrentStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the password database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file, Durability durability) {
    return std::make_unique<SqliteKeyValueStore>(file, durability);
}

std::filesystem::path KeyValueStore::DefaultFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "grumbo";
    return HomeFolder() / ".local" / "share" / "grumbo";
}

std::filesystem::path KeyValueStore::DefaultFile(const std::string& dataDir) {
    return DefaultFolder(dataDir) / "prefs.sqlite";
}

KeyValueStore& KeyValueStore::Current() {
    if (!CurrentStore()) throw StoreError("no key-value store is open");
    return *CurrentStore();
}

void KeyValueStore::SetCurrent(std::unique_ptr<KeyValueStore> store) {
    CurrentStore() = std::move(store);
}

bool KeyValueStore::HasCurrent() {
    return CurrentStore() != nullptr;
}

namespace {
std::function<void()>& CommitListener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void KeyValueStore::SetCommitListener(std::function<void()> listener) {
    CommitListener() = std::move(listener);
}

void KeyValueStore::NotifyCommitted() {
    if (CommitListener()) CommitListener()();
}

}  // namespace engine
