#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Raised when the store file cannot be opened, read or written. The text is one line naming the store and
/// the reason.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The persistent key-value store of the device. Every set is committed when it returns: a crash or a kill
/// right after it loses nothing (see Durability for power loss). Several sets that belong together go into
/// one Transaction. Values are kept as text; reading a key as the wrong kind gives the default. Once a write
/// has failed, every later write fails the same way, so that nothing is stored after a change that was
/// refused. Main thread only.
class KeyValueStore {
  public:
    /// How far a set has gone when it returns.
    enum class Durability {
        /// In the operating system's hands: survives a crash or a kill of the process (the game's choice).
        Process,
        /// Flushed to the device as well: also survives a power loss, at about ten times the cost of a set.
        PowerLoss,
    };

    /// What the check at opening found wrong with the file, and what could be read from it.
    struct Damage {
        /// What the check reported, as one line.
        std::string reason;
        /// Where the damaged file was kept aside (never deleted); empty when the store was only read.
        std::filesystem::path keptAs;
        /// Keys with their text that could still be read, sorted by key.
        std::vector<std::pair<std::string, std::string>> readable;
        /// Keys the damaged file still names but whose values could not be read, sorted.
        std::vector<std::string> lost;
        /// Some rows could not even be named.
        bool unnamedLosses = false;
    };

    /// Opens (or creates) the store file and its folder, and checks it. A damaged file is kept aside under a
    /// new name and the store is rebuilt from every row that can still be read (see damage()). Throws
    /// StoreError when the file cannot be opened or written (read-only, full, not a file).
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                               Durability durability = Durability::Process);
    /// Opens an existing store file for reading only: nothing is created, written or moved. A damaged file
    /// is reported by damage(), and reads see what could be read from it.
    static std::unique_ptr<KeyValueStore> OpenForReading(const std::filesystem::path& file);
    /// The folder the game keeps its store in: dataDir when given, else $XDG_DATA_HOME/grumbo or
    /// ~/.local/share/grumbo.
    static std::filesystem::path DefaultFolder(const std::string& dataDir = "");
    /// The store file inside DefaultFolder(dataDir).
    static std::filesystem::path DefaultFile(const std::string& dataDir = "");

    /// The store the game uses (set once at start-up, or by a test); throws StoreError when none is set.
    static KeyValueStore& Current();
    static void SetCurrent(std::unique_ptr<KeyValueStore> store);
    static bool HasCurrent();
    /// Called after every commit of any store, with the set done (the web build saves its files there);
    /// nullptr removes it.
    static void SetCommitListener(std::function<void()> listener);

    /// At most 80 characters of a stored text for a log line, with quotes, backslashes and bytes outside
    /// printable ASCII escaped, and "..." when cut.
    static std::string Excerpt(const std::string& text);

    /// Makes the sets, deletes and nested transactions made while it is open one commit. Commit() stores them
    /// together; a transaction left without Commit() (an exception on the way) leaves every key as it was.
    /// Only the outermost transaction commits; an inner one left without Commit() makes the outer Commit()
    /// fail.
    class Transaction {
      public:
        explicit Transaction(KeyValueStore& store = KeyValueStore::Current());
        /// Rolls back unless committed; never throws.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Throws StoreError when the change cannot be stored; no key is changed then.
        void Commit();

      private:
        KeyValueStore& store_;
        bool open_ = true;
    };

    virtual ~KeyValueStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The stored integer, or defaultValue when missing; a value that is not an integer is logged and read as
    /// defaultValue.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Every key with its stored text, sorted by key.
    virtual std::vector<std::pair<std::string, std::string>> All() const = 0;
    /// What was wrong with the file when it was opened; empty for a sound store.
    virtual const std::optional<Damage>& damage() const = 0;
    /// Keeps the key's stored text in a file beside the store before the caller replaces a value that does
    /// not parse, and returns its name; throws StoreError when it cannot, so that nothing is lost unseen.
    virtual std::filesystem::path KeepAside(const std::string& key) = 0;
    /// Asks for the change under way (the last one, outside a transaction) to reach the store's main file
    /// soon, not only its log: a milestone that a copy of the main file alone must not lose. Returns at once.
    void RequestCheckpoint();

  protected:
    static void NotifyCommitted();
    virtual void BeginTransaction() = 0;
    /// Throws StoreError, with nothing changed, when the commit fails.
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() noexcept = 0;
    /// Starts copying the whole log into the main file, without waiting for it.
    virtual void CheckpointFully() = 0;

  private:
    int transactionDepth_ = 0;
    bool transactionDoomed_ = false;
    bool checkpointAfterCommit_ = false;
};

}  // namespace engine
