#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

constexpr bool kThreaded = !WalCheckpointer::kSharesConnection;

WalCheckpointer::WalCheckpointer(std::filesystem::path file, sqlite3* store) : file_(std::move(file)) {
    if (kThreaded)
        thread_ = std::thread([this] { Run(); });
    else
        db_ = store;
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (kThreaded) sqlite3_close(db_);
}

void WalCheckpointer::Request(bool full) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folded_ = false;  // the log has grown since
        fullRequested_ = fullRequested_ || full;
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

void WalCheckpointer::Committed() {
    bool wasIdle = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wasIdle = commits_ == commitsAtLastFull_;
        ++commits_;
        lastCommit_ = std::chrono::steady_clock::now();
    }
    // A thread waiting for the idle time wakes when it is over and looks at the newest commit then.
    if (wasIdle && kThreaded) wake_.notify_one();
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

int WalCheckpointer::completedFully() {
    std::lock_guard<std::mutex> lock(mutex_);
    return completedFully_;
}

void WalCheckpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (requested_) {
            CheckpointOnce(lock);
        } else if (commits_ != commitsAtLastFull_) {
            const auto due = lastCommit_ + kIdle;
            if (std::chrono::steady_clock::now() < due) {
                wake_.wait_until(lock, due);
                continue;
            }
            fullRequested_ = true;
            CheckpointOnce(lock);
        } else {
            wake_.wait(lock);
        }
    }
}

void WalCheckpointer::CheckpointOnce(std::unique_lock<std::mutex>& lock) {
    // Cleared before the run, so that a request made during it (for pages it may miss) runs another.
    requested_ = false;
    const bool full = std::exchange(fullRequested_, false);
    const long commits = commits_;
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
    // A full checkpoint waits for the main thread's write under way, and that one for it: both are short.
    if (db_) sqlite3_busy_timeout(db_, 2000);
    // Passive: copies what it can without waiting for, or blocking, the main thread's writes. Busy means
    // another checkpoint or a log restart is under way: the next commit asks again. Truncate: copies all of
    // it, then empties the log file, so that it does not keep the size of its longest run.
    int logFrames = 0, copiedFrames = 0;
    const int mode = full ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
    const int result =
        db_ ? sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &copiedFrames) : SQLITE_OK;
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        failure = std::string("checkpoint: ") + sqlite3_errmsg(db_);
    else if (db_ && result == SQLITE_OK && logFrames < 0)
        failure = "checkpoint: the store is not in WAL mode";
    lock.lock();
    ++completed_;
    // A request made during the run means frames came after it.
    folded_ = !requested_ && db_ && result == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames;
    if (full && result == SQLITE_OK && db_) {
        ++completedFully_;
        commitsAtLastFull_ = commits;
    } else if (full) {
        lastCommit_ = std::chrono::steady_clock::now();  // busy or failed: the idle one tries again later
    }
    if (!failure.empty()) failure_ = failure;
}

}  // namespace engine
