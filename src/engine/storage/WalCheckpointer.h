#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

/// Copies a store's write-ahead log back into its database on a thread of its own, through a connection of
/// its own, so that no set on the main thread waits for the two disk flushes of a checkpoint (~15 ms here).
/// Besides the passive checkpoints of a long log, the whole log is copied back and emptied when asked (a
/// milestone) and once the store has been idle for kIdle after a commit, so that the main file alone, as a
/// backup copies it, is never far behind.
class WalCheckpointer {
  public:
    static constexpr std::chrono::milliseconds kIdle{2000};
    /// A browser page without threads checkpoints inline on the store's own connection: its files live in
    /// memory until the page saves them, so a checkpoint costs no disk flush there, and a second connection
    /// would see a private copy of the log's index, not the store's frames.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kSharesConnection = true;
#else
    static constexpr bool kSharesConnection = false;
#endif

    /// store is the store's own connection, used only where kSharesConnection holds.
    WalCheckpointer(std::filesystem::path file, sqlite3* store);
    /// Stops the thread after the checkpoint under way, if any.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint soon; returns at once. A full one copies the whole log, waiting for the main
    /// thread's write under way, and empties it.
    void Request(bool full = false);
    /// Tells of a commit: the idle time starts over.
    void Committed();
    /// Why the last checkpoint failed, once (for the main thread's log); empty when none failed.
    std::string TakeFailure();
    /// Checkpoints run so far.
    int completed();
    /// Whether the last checkpoint copied the whole log, so that the next write starts it over.
    bool folded();
    /// Full checkpoints run so far.
    int completedFully();

  private:
    void Run();
    /// Runs one checkpoint with the lock held on entry and on return (released during the run).
    void CheckpointOnce(std::unique_lock<std::mutex>& lock);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // the checkpoint's own connection (or the store's), used on one thread at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool fullRequested_ = false;
    bool stopping_ = false;
    int completed_ = 0;
    int completedFully_ = 0;
    bool folded_ = false;
    /// Commits since the last full checkpoint; the idle one runs kIdle after the newest.
    long commits_ = 0;
    long commitsAtLastFull_ = 0;
    std::chrono::steady_clock::time_point lastCommit_;
    std::string failure_;
    std::thread thread_;
};

}  // namespace engine
