/*
 * Chooses where the store's file lives, opens it through the SQLite implementation, and holds the
 * process-wide current store and commit listener. Transactions count their nesting in the store
 * they are given: the outermost one calls BeginTransaction and later CommitTransaction or
 * RollbackTransaction, while inner ones touch only the depth and the doomed flag. Neither these
 * fields nor the statics have a lock, so calls must stay on one thread.
 */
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

std::unique_ptr<KeyValueStore> KeyValueStore::OpenForReading(const std::filesystem::path& file) {
    return std::make_unique<SqliteKeyValueStore>(file, SqliteKeyValueStore::ReadOnly{});
}

std::filesystem::path KeyValueStore::DefaultFolder(const std::string& dataDir) {
    // A given folder is used as it is, without "grumbo" added, whereas XDG_DATA_HOME=/data gives
    // /data/grumbo.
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
    // Destroys the store held before, so references obtained from Current() dangle after a
    // replacement.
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

std::string KeyValueStore::Excerpt(const std::string& text) {
    constexpr size_t kShown = 80;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Unsigned, because a byte such as 0xe9 may be negative as a plain char and would then
        // index before digits; here it comes out as \xe9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (text.size() > kShown) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void KeyValueStore::RequestCheckpoint() {
    if (transactionDepth_ > 0)
        checkpointAfterCommit_ = true;
    else
        CheckpointFully();
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) {
    if (store_.transactionDepth_ == 0) {
        store_.transactionDoomed_ = false;
        store_.checkpointAfterCommit_ = false;
        store_.BeginTransaction();
    }
    // Counted only after BeginTransaction has returned: if that throws, no destructor runs to take
    // the count back.
    ++store_.transactionDepth_;
}

KeyValueStore::Transaction::~Transaction() {
    if (!open_) return;
    if (--store_.transactionDepth_ > 0) {
        // The inner changes cannot be undone on their own, so the outer Commit() has to refuse the
        // whole change.
        store_.transactionDoomed_ = true;
        return;
    }
    store_.RollbackTransaction();
}

void KeyValueStore::Transaction::Commit() {
    // Cleared before anything can throw, so that the destructor neither lowers the depth a second
    // time nor rolls back again. A repeated Commit() does nothing.
    if (!std::exchange(open_, false)) return;
    if (--store_.transactionDepth_ > 0) return;
    if (std::exchange(store_.transactionDoomed_, false)) {
        store_.RollbackTransaction();
        throw StoreError("store: a part of the change failed, so none of it was stored");
    }
    store_.CommitTransaction();
    // Runs after the commit, so that the checkpoint can include the change it was requested for.
    if (std::exchange(store_.checkpointAfterCommit_, false)) store_.CheckpointFully();
}

}  // namespace engine
