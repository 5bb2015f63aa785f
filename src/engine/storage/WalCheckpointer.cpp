#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

// A browser page without threads checkpoints inline: its files live in memory until the page saves them, so
// a checkpoint costs no disk flush there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
    if (kThreaded) thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folded_ = false;  // the log has grown since
        if (requested_) return;
        requested_ = true;
    }
    if (!kThreaded) {
        std::unique_lock<std::mutex> lock(mutex_);
        CheckpointOnce(lock);
        return;
    }
    wake_.notify_one();
}

std::string WalCheckpointer::TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failure_, std::string());
}

int WalCheckpointer::completed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return completed_;
}

bool WalCheckpointer::folded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folded_;
}

void WalCheckpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        CheckpointOnce(lock);
    }
}

void WalCheckpointer::CheckpointOnce(std::unique_lock<std::mutex>& lock) {
    // Cleared before the run, so that a request made during it (for pages it may miss) runs another.
    requested_ = false;
    lock.unlock();
    std::string failure;
    // A connection finds the log only once it has read the database.
    if (!db_ &&
        (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
         sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)) {
        failure =
            std::string("cannot open for the checkpoint: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // Passive: copies what it can without waiting for, or blocking, the main thread's writes. Busy means
    // another checkpoint or a log restart is under way: the next commit asks again.
    int logFrames = 0, copiedFrames = 0;
    const int result =
        db_ ? sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames)
            : SQLITE_OK;
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        failure = std::string("checkpoint: ") + sqlite3_errmsg(db_);
    else if (db_ && result == SQLITE_OK && logFrames < 0)
        failure = "checkpoint: the store is not in WAL mode";
    lock.lock();
    ++completed_;
    // A request made during the run means frames came after it.
    folded_ = !requested_ && db_ && result == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames;
    if (!failure.empty()) failure_ = failure;
}

}  // namespace engine
