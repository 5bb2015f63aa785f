#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Raised when the store file cannot be opened, read or written.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The persistent key-value store of the device. Every set is committed when it returns: a crash or a kill
/// right after it loses nothing (see Durability for power loss). Values are kept as text; reading a key as
/// the wrong kind gives the default. Main thread only.
class KeyValueStore {
  public:
    /// How far a set has gone when it returns.
    enum class Durability {
        /// In the operating system's hands: survives a crash or a kill of the process (the game's choice).
        Process,
        /// Flushed to the device as well: also survives a power loss, at about ten times the cost of a set.
        PowerLoss,
    };

    /// Opens (or creates) the store file and its folder; throws StoreError when it cannot.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                               Durability durability = Durability::Process);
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

  protected:
    static void NotifyCommitted();
};

}  // namespace engine
