/*
 * Tests the key-value store on real SQLite files, mostly in a temporary folder made for each test.
 * Typical tests write through one store, close it or kill the process that holds it, then open the
 * file again, so that what they check came from disk and not from memory. Others provoke trouble:
 * a file-size limit in place of a full disk, overwritten bytes, journals left by a killed process.
 * Helpers count device flushes and wait for the checkpoints that run on a background thread.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CheckpointCountingStore.h"
#include "FreshStart.h"
#include "engine/core/Log.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace {

// Gives each test an empty folder of its own, with file_ as the store's path in it. The file
// itself does not exist until a test opens a store.
class KeyValueStoreTest : public FreshStart {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/grumbo-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        // Sinks set by the tests refer to their local variables, which are gone by now. Removing
        // the sink first keeps a later log line from reaching them.
        engine::Log::SetSink({});
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripAndSurviveReopening) {
    // A key that would end the statement early if it were pasted into SQL text, so it round-trips
    // only if keys are passed as data.
    const std::string awkward = "x'); DROP TABLE prefs; --";
    const std::string text = "{\"name\":\"小明\",\"note\":\"it's \\\"quoted\\\"\"}";
    {
        auto store = engine::KeyValueStore::Open(file_);
        EXPECT_FALSE(store->HasKey("Gold"));
        // A missing key gives the caller's default, for integers and strings alike.
        EXPECT_EQ(store->GetInt("Gold", 7), 7);
        EXPECT_EQ(store->GetString("Gold", "none"), "none");
        store->SetInt("MatchCount", -12);
        store->SetInt("Max", 2147483647);
        store->SetString("Gold", "123456789012");
        store->SetString(awkward, text);
        store->SetString("Empty", "");
        store->SetInt("MatchCount", 3);  // overwrite keeps one row
    }
    auto store = engine::KeyValueStore::Open(file_);
    EXPECT_EQ(store->GetInt("MatchCount"), 3);
    EXPECT_EQ(store->GetInt("Max"), 2147483647);
    EXPECT_EQ(store->GetString("Gold"), "123456789012");
    EXPECT_EQ(store->GetString(awkward), text);
    // An empty string is a stored value: the key exists, and the default is not used.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");

    // Integers come back as their decimal text, and the order matters in this comparison: keys
    // sort by their bytes, so the capitals come before the awkward key's lowercase x.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Empty", ""}, {"Gold", "123456789012"}, {"MatchCount", "3"}, {"Max", "2147483647"}, {awkward, text}};
    EXPECT_EQ(store->All(), expected);

    store->DeleteKey("Gold");
    store->DeleteKey("NeverThere");
    EXPECT_FALSE(store->HasKey("Gold"));
    // Five rows less Gold; deleting a key that was never there is no error and removes nothing.
    EXPECT_EQ(store->All().size(), 4u);
}

TEST_F(KeyValueStoreTest, NonIntegerReadsAsDefaultWithAWarningNamingTheKey) {
    auto store = engine::KeyValueStore::Open(file_);
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    // Besides plain text, these cover trailing characters, the empty string, a fraction, a leading
    // space, and the values one step outside a 32-bit int on both sides. None may be read in part:
    // "12x" gives the default 42, not 12.
    const char* broken[] = {"abc", "12x", "", "2147483648", "-2147483649", "99999999999999999999",
                            "1.5", " 5"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the count of 1 below means one warning per failed read.
        warnings.clear();
        store->SetString("Ruby", text);
        EXPECT_EQ(store->GetInt("Ruby", 42), 42);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"Ruby\""), std::string::npos) << warnings[0];
    }
    // The lowest int itself is in range and must be read, right beside -2147483649, which was
    // refused above.
    store->SetString("Ruby", "-2147483648");
    EXPECT_EQ(store->GetInt("Ruby", 42), -2147483648);
}

TEST_F(KeyValueStoreTest, SetsSurviveAKilledProcess) {
    constexpr int kSets =
        2500;  // past the point where the log is folded back, so a checkpoint may be cut short
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried over into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = engine::KeyValueStore::Open(file_);
        for (int i = 0; i < kSets; ++i) store->SetInt("Key" + std::to_string(i), i);
        store->SetString("Last", "written just before the kill");
        // SIGKILL cannot be handled, so no destructor runs and the store is not closed in order.
        // The parent must find each set that returned, with whatever state the log was left in.
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    // The file is opened only after the child is gone. The signal is checked too, since a child
    // that failed in some other way would prove nothing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = engine::KeyValueStore::Open(file_);
    EXPECT_EQ(store->GetString("Last"), "written just before the kill");
    for (int i = 0; i < kSets; ++i) ASSERT_EQ(store->GetInt("Key" + std::to_string(i), -1), i) << i;
}

// Waits until no checkpoint has run for 50 ms.
// Until the background thread has copied the whole log back (on a loaded machine that can take a while).
void WaitForCheckpoints(const engine::SqliteKeyValueStore& store) {
    // Polls every 25 ms and gives up after 400 rounds, about ten seconds. It does not report a
    // timeout; the caller's own checks have to notice that the log was not folded.
    for (int i = 0; i < 400 && !store.logFolded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

TEST_F(KeyValueStoreTest, TheLogIsFoldedBackInTheBackground) {
    constexpr int kBursts = 3, kSetsPerBurst = 1200;  // each set adds one page of about 4 KB to the log
    {
        // Uses the SQLite class directly, since the test needs its checkpoint counters.
        engine::SqliteKeyValueStore store(file_, engine::KeyValueStore::Durability::Process);
        uintmax_t largestLog = 0;
        for (int burst = 0; burst < kBursts; ++burst) {
            for (int i = 0; i < kSetsPerBurst; ++i)
                store.SetInt("TotalCollection", burst * kSetsPerBurst + i);
            // Measured before the wait, when the burst's pages are still in the log. One burst is
            // about 1200 * 4.1 KB, or 5 MB. The limit below is 1200 * 4200 * 1.5 = 7.56 MB, which
            // leaves room for one burst but not for three, at about 15 MB.
            largestLog = std::max(largestLog, std::filesystem::file_size(dir_ / "prefs.sqlite-wal"));
            WaitForCheckpoints(store);  // the game's sets come far apart; here the pause is explicit
        }
        EXPECT_GE(store.checkpoints(), kBursts);
        // The log starts over once folded back: it holds one burst, not all of them.
        EXPECT_LT(largestLog, uintmax_t{kSetsPerBurst} * 4200 * 3 / 2);
        // The last value written is 3 * 1200 - 1 = 3599, read here while the store is open and
        // again below after closing.
        EXPECT_EQ(store.GetInt("TotalCollection"), kBursts * kSetsPerBurst - 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite-wal"));  // closing folds the rest in
    EXPECT_EQ(engine::KeyValueStore::Open(file_)->GetInt("TotalCollection"), kBursts * kSetsPerBurst - 1);
}

TEST_F(KeyValueStoreTest, EveryCommitReachesTheListenerAfterItIsDone) {
    const auto store = engine::KeyValueStore::Open(file_);
    std::vector<int> seen;  // the value stored when each call came
    // Reading the store inside the call shows that the listener runs after the commit: it must see
    // the new value and not the one before.
    engine::KeyValueStore::SetCommitListener([&] { seen.push_back(store->GetInt("MatchCount", -1)); });
    store->SetInt("MatchCount", 1);
    store->SetString("MatchCount", "2");
    store->DeleteKey("MatchCount");
    (void)store->GetInt("MatchCount");  // reads commit nothing
    // The listener belongs to the class and not to this store, and it refers to local variables,
    // so it is removed before the test ends. The set that follows must leave no trace in seen.
    engine::KeyValueStore::SetCommitListener(nullptr);
    store->SetInt("MatchCount", 3);
    // The -1 is the default read after the delete, when the key no longer exists.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -1}));
}

TEST_F(KeyValueStoreTest, OpenCreatesTheFolderAndRejectsWhatIsNoStore) {
    const auto nested = dir_ / "a" / "b" / "prefs.sqlite";
    // The temporary store closes at the end of the statement, so the next line reads the value
    // from disk. Neither "a" nor "b" existed before.
    engine::KeyValueStore::Open(nested)->SetInt("One", 1);
    EXPECT_EQ(engine::KeyValueStore::Open(nested)->GetInt("One"), 1);

    EXPECT_THROW(engine::KeyValueStore::Open(dir_), engine::StoreError);  // a folder
    const auto blocked = dir_ / "file" / "prefs.sqlite";                  // its folder is a plain file
    std::ofstream(dir_ / "file") << "x";
    EXPECT_THROW(engine::KeyValueStore::Open(blocked), engine::StoreError);
    // Opening for reading does not create a missing file, unlike Open.
    EXPECT_THROW(engine::KeyValueStore::OpenForReading(dir_ / "missing.sqlite"), engine::StoreError);
}

TEST_F(KeyValueStoreTest, ATransactionStoresAllOfItsChangesOrNone) {
    // How the two nested transactions end: both committed, the outer one left without Commit, or
    // the inner one left. Leaving either must undo the changes of both.
    enum class End { Commit, Leave, LeaveInner };
    const struct {
        End end;
        bool stored;
    } cases[] = {{End::Commit, true}, {End::Leave, false}, {End::LeaveInner, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        std::filesystem::remove(file_);
        auto store = engine::KeyValueStore::Open(file_);
        store->SetString("Gold", "100");
        store->SetString("Medals", "0,0,0");
        try {
            // A transaction that goes out of scope without Commit is undone. In the Leave case
            // that happens at the end of this try block.
            engine::KeyValueStore::Transaction payOut(*store);
            store->SetString("Gold", "250");
            {
                engine::KeyValueStore::Transaction medal(*store);
                store->SetString("Medals", "1,0,0");
                store->DeleteKey("ActiveDailyReward");
                if (c.end != End::LeaveInner) medal.Commit();
            }
            store->SetString("Gem", "7");
            EXPECT_EQ(store->GetString("Gold"), "250") << "a change reads its own sets";
            if (c.end != End::Leave) payOut.Commit();
        } catch (const engine::StoreError& e) {
            // Once the inner change is left, the outer one can no longer be stored, so a later
            // call on it may throw. In the other two cases an exception is a failure.
            EXPECT_EQ(c.end, End::LeaveInner) << e.what();
        }
        // Closes the store before reopening, so the values below come from the file.
        store.reset();
        auto reopened = engine::KeyValueStore::Open(file_);
        EXPECT_EQ(reopened->GetString("Gold"), c.stored ? "250" : "100");
        EXPECT_EQ(reopened->GetString("Medals"), c.stored ? "1,0,0" : "0,0,0");
        EXPECT_EQ(reopened->HasKey("Gem"), c.stored);
    }
}

// Writes beyond a file-size limit fail as on a full disk, for root as well.
class FileSizeLimit {
  public:
    // Lowers the soft limit only, which can be raised again without privileges. The signal is
    // ignored first: by default SIGXFSZ ends the process, while with it ignored the write fails
    // with an error the store can report. The limit holds for the whole process, so keep the
    // object's scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Lifts the limit before giving back the old handler, so no write can meet the limit while
        // the signal is deadly.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(KeyValueStoreTest, AWriteTheDiskRefusesFailsWithOneLineAndStopsLaterWrites) {
    auto store = engine::KeyValueStore::Open(file_);
    store->SetString("Gold", "2383");
    const uintmax_t used = std::filesystem::file_size(dir_ / "prefs.sqlite-wal");
    std::string message;
    {
        // Leaves 4096 bytes of growth, while the twenty values of 4000 bytes need about 80 KB. The
        // transaction therefore cannot be written in full.
        FileSizeLimit full(used + 4096);
        try {
            engine::KeyValueStore::Transaction payOut(*store);
            for (int i = 0; i < 20; ++i) store->SetString("Big" + std::to_string(i), std::string(4000, 'x'));
            payOut.Commit();
        } catch (const engine::StoreError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
        EXPECT_NE(message.find("cannot"), std::string::npos) << message;
        // The message has to fit on one log line, so it may contain no line break.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Room again, but the store stays stopped: nothing is written after a refused change.
    EXPECT_THROW(store->SetInt("MatchCount", 4), engine::StoreError);
    EXPECT_THROW(engine::KeyValueStore::Transaction{*store}, engine::StoreError);
    // The stop belongs to the open store, not to the file: a new store on the same file works. It
    // finds Gold from before the refused change and nothing of the change itself, not even its
    // first key.
    store.reset();
    auto reopened = engine::KeyValueStore::Open(file_);
    EXPECT_EQ(reopened->GetString("Gold"), "2383");
    EXPECT_FALSE(reopened->HasKey("Big0"));
    EXPECT_FALSE(reopened->HasKey("MatchCount"));
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(KeyValueStoreTest, ARefusalNamesTheSystemsReason) {
    // Room for the file, not for the log's 32 KB index: SQLite alone would say "disk I/O error".
    std::string message;
    {
        FileSizeLimit full(8192);
        // The refusal may come from Open or from the set; both are inside the try, and either way
        // the message must carry the system's own text for the error.
        try {
            engine::KeyValueStore::Open(file_)->SetInt("MatchCount", 1);
        } catch (const engine::StoreError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
    EXPECT_NE(message.find("(File too large)"), std::string::npos) << message;
}

TEST_F(KeyValueStoreTest, ADamagedStoreIsKeptAsideAndRebuiltFromWhatCanBeRead) {
    enum class Harm { Truncate, OverwritePage, NotAStore };
    for (const Harm harm : {Harm::Truncate, Harm::OverwritePage, Harm::NotAStore}) {
        SCOPED_TRACE(static_cast<int>(harm));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::map<std::string, std::string> stored{{"MatchCount", "3"}};
        // Forty values of 200 bytes come to some 8 KB, so the rows spread over several pages and
        // damage to one page can leave others readable.
        for (int i = 0; i < 40; ++i) stored["Key" + std::to_string(100 + i)] = std::string(200, 'a' + i % 26);
        {
            auto store = engine::KeyValueStore::Open(file_);
            // The block's end closes the store, which folds the log into the main file. Without
            // that the damage below could miss rows that are still in the log.
            engine::KeyValueStore::Transaction fill(*store);
            for (const auto& [key, value] : stored) store->SetString(key, value);
            fill.Commit();
        }
        if (harm == Harm::Truncate) {
            // Cuts the file in the middle of its last page, as 3000 is less than a page of 4096
            // bytes.
            std::filesystem::resize_file(file_, std::filesystem::file_size(file_) - 3000);
        } else {
            // Opened for reading and writing, since opening for output alone would empty the file.
            // Offset 0 destroys the header that marks the file as a database, while 4096 * 3 hits
            // the fourth page and leaves the header whole.
            std::fstream out(file_, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(harm == Harm::NotAStore ? 0 : 4096 * 3);
            out << std::string(4096, '\xff');
        }
        // Taken after the damage, as the reference for both promises: reading leaves these bytes
        // in place, and opening keeps them in the file set aside.
        const std::string damaged = ReadBytes(file_);

        // Reading only reports: the file stays where it is, as it is.
        const auto looked = engine::KeyValueStore::OpenForReading(file_);
        ASSERT_TRUE(looked->damage().has_value());
        EXPECT_EQ(ReadBytes(file_), damaged);

        std::vector<std::string> warnings;
        engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
            if (level == engine::Log::Level::Warning) warnings.push_back(line);
        });
        // Opening for writing is what repairs: it puts the damaged file aside, builds a new one
        // from the readable rows and logs one warning that names the kept file.
        auto store = engine::KeyValueStore::Open(file_);
        engine::Log::SetSink({});
        ASSERT_TRUE(store->damage().has_value());
        const engine::KeyValueStore::Damage& damage = *store->damage();
        EXPECT_FALSE(damage.reason.empty());
        EXPECT_EQ(damage.reason.find('\n'), std::string::npos);
        EXPECT_EQ(ReadBytes(damage.keptAs), damaged) << "the damaged file is kept as it was";
        EXPECT_EQ(looked->All(), damage.readable) << "looking tells the same story";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(damage.keptAs.string()), std::string::npos) << warnings[0];

        // Every row read back holds what was stored; the rest is reported lost.
        EXPECT_EQ(store->All(), damage.readable);
        // Collects the keys that are either lost by name or read back. A set is used so that a key
        // in both lists counts once.
        std::set<std::string> accounted(damage.lost.begin(), damage.lost.end());
        for (const auto& [key, value] : damage.readable) {
            EXPECT_EQ(value, stored[key]) << key;
            accounted.insert(key);
        }
        // The totals can agree only if every lost row still had a legible key. With unnamed losses
        // the store knows that rows are gone but not which.
        if (!damage.unnamedLosses) {
            EXPECT_EQ(accounted.size(), stored.size()) << "every key is read or named lost";
        }
        // Shows that the damage really cost something; otherwise the case would test a whole file.
        EXPECT_LT(damage.readable.size(), stored.size());
        // The rebuilt store is sound and takes writes.
        store->SetInt("MatchCount", 4);
        store.reset();
        auto reopened = engine::KeyValueStore::Open(file_);
        // Damage is reported by the store that found it. The rebuilt file opens without any.
        EXPECT_FALSE(reopened->damage().has_value());
        EXPECT_EQ(reopened->GetInt("MatchCount"), 4);
    }
}

using KeyValueStoreExcerpt = FreshStart;

// Quotes and backslashes get a backslash, and control characters and bytes outside ASCII become \x
// with two hex digits, so any value fits on one log line. Past 80 characters the rest is cut and
// the full length in bytes is given.
TEST_F(KeyValueStoreExcerpt, QuotesAtMostEightyCharactersEscaped) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"abc", "\"abc\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {std::string("a\nb\x01\xe4", 5), "\"a\\x0ab\\x01\\xe4\""},
        {std::string(1000000, 'x'), "\"" + std::string(80, 'x') + "\"... (1000000 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::KeyValueStore::Excerpt(c.text), c.expected);
}

TEST_F(KeyValueStoreTest, OneProcessAtATimeHoldsTheFolder) {
    auto first = engine::FolderLock::TryLock(dir_ / "data");
    ASSERT_NE(first, nullptr);
    // The second attempt comes from the same process, so the lock must also hold against its own
    // holder. A null result means the folder is taken, while a path that cannot be used as a
    // folder throws, as the last check shows.
    EXPECT_EQ(engine::FolderLock::TryLock(dir_ / "data"), nullptr);
    // Destroying the lock object frees the folder for the next attempt.
    first.reset();
    EXPECT_NE(engine::FolderLock::TryLock(dir_ / "data"), nullptr);
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_THROW(engine::FolderLock::TryLock(dir_ / "plain"), engine::StoreError);
}

// SQLite's own file layer as the default one, counting the flushes to the device of every file opened
// while it lives. The layer's files share a few tables of methods (the database's, its logs'), each copied
// here with its flush counted.
struct CountedMethods {
    // SQLite's own table, used to recognise files that share it; null marks a free slot.
    const sqlite3_io_methods* real = nullptr;
    // A copy of that table in which only xSync is replaced. Files are pointed at this copy, so its
    // address must stay valid for as long as they are open.
    sqlite3_io_methods counting{};
};

// Wraps the default file layer: Open lets the real layer open the file, then swaps the file's
// method table for a counting copy, and Sync counts before it passes the call on. Allow one
// instance at a time, since real_ is shared: a second one would find the first as the default
// layer and Open would call itself without end.
class SyncCounter {
  public:
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        // Copying the whole structure keeps the file size and data that the real layer needs, so
        // only the name and xOpen have to change.
        counting_ = *real_;
        counting_.zName = "sync-counter";
        counting_.xOpen = &Open;
        // The 1 makes it the default, so stores opened from here on use it without being told.
        sqlite3_vfs_register(&counting_, 1);
    }
    ~SyncCounter() {
        // The real layer becomes the default again before this one is removed, so there is a
        // default layer at each moment.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&counting_);
    }
    // SQLite holds the address of counting_, so a copied object would not be the registered one.
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    // Atomic because the background checkpoint thread flushes too.
    static inline std::atomic<int> syncs{0};

  private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int result = real_->xOpen(real_, name, file, flags, outFlags);
        // A failed open, or a file without methods, has nothing to wrap and is passed back as it
        // is.
        if (result != SQLITE_OK || !file->pMethods) return result;
        // Files can be opened from several threads, and two of them must not claim the same slot.
        const std::lock_guard<std::mutex> lock(mutex_);
        for (CountedMethods& methods : methods_) {
            // Slots fill from the front, so a table seen before is found before a free slot is
            // reached. A file whose table finds no slot keeps its real methods and goes uncounted.
            if (!methods.real) {
                methods.real = file->pMethods;
                methods.counting = *file->pMethods;
                methods.counting.xSync = &Sync;
            }
            if (methods.real == file->pMethods) {
                file->pMethods = &methods.counting;
                break;
            }
        }
        return result;
    }
    static int Sync(sqlite3_file* file, int flags) {
        ++syncs;
        // Finds the real table through the address of the copy the file points to, then makes the
        // real flush, so durability is unchanged while counting.
        for (const CountedMethods& methods : methods_)
            if (file->pMethods == &methods.counting) return methods.real->xSync(file, flags);
        return SQLITE_IOERR_FSYNC;
    }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline std::mutex mutex_;
    static inline CountedMethods methods_[4];
    sqlite3_vfs counting_{};
};

TEST_F(KeyValueStoreTest, PowerLossDurabilityFlushesEverySetToTheDevice) {
    constexpr int kSets = 5;
    // Declared before the stores, since only files opened while it is registered are counted.
    const SyncCounter counter;
    for (const auto durability :
         {engine::KeyValueStore::Durability::PowerLoss, engine::KeyValueStore::Durability::Process}) {
        const bool powerLoss = durability == engine::KeyValueStore::Durability::PowerLoss;
        SCOPED_TRACE(powerLoss ? "power loss" : "process");
        std::filesystem::remove_all(dir_);
        auto store = engine::KeyValueStore::Open(file_, durability);
        // Reset after opening, because creating the database may flush as well and only the sets
        // are of interest.
        SyncCounter::syncs = 0;
        for (int i = 0; i < kSets; ++i) store->SetInt("SoundOn", i);
        // Read before the store closes, as closing folds the log back and can add flushes of its
        // own.
        const int syncs = SyncCounter::syncs;
        // Each commit waits for the device; a kill alone cannot lose what the system already holds.
        if (powerLoss)
            EXPECT_GE(syncs, kSets);
        else
            EXPECT_LT(syncs, kSets);
        store.reset();
        EXPECT_EQ(engine::KeyValueStore::Open(file_)->GetInt("SoundOn", -1), kSets - 1);
    }
}

// The store's main file alone, as a backup that leaves the log out copies it: the key's value there, or -1.
int InMainFileAlone(const std::filesystem::path& file, const std::string& key) {
    // A folder of its own keeps the real store's log from lying beside the copy, where SQLite
    // would pick it up and hide what the main file lacks.
    const std::filesystem::path copy = file.parent_path() / "backup" / file.filename();
    std::filesystem::remove_all(copy.parent_path());
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(file, copy);
    return engine::KeyValueStore::OpenForReading(copy)->GetInt(key, -1);
}

// Until the store has run `count` full checkpoints (on a loaded machine that can take a while).
bool WaitForFullCheckpoints(const engine::SqliteKeyValueStore& store, int count) {
    // Waits up to 1200 * 25 ms, or 30 seconds, and tells whether the count was reached, so a
    // caller can stop there. The count runs from the opening of the store, which is why the second
    // wait in the next test asks for 2.
    for (int i = 0; i < 1200 && store.fullCheckpoints() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return store.fullCheckpoints() >= count;
}

TEST_F(KeyValueStoreTest, TheMainFileCatchesUpWhenAskedAndWhenTheStoreIsIdle) {
    engine::SqliteKeyValueStore store(file_, engine::KeyValueStore::Durability::Process);
    for (int match = 1; match <= 3; ++match) store.SetInt("MatchCount", match);
    store.RequestCheckpoint();
    ASSERT_TRUE(WaitForFullCheckpoints(store, 1));
    EXPECT_EQ(InMainFileAlone(file_, "MatchCount"), 3);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "prefs.sqlite-wal"), 0u) << "the log starts over empty";

    // Unasked, the idle store catches up once no commit has come for a while.
    const auto committed = std::chrono::steady_clock::now();
    // The clock was read just before this set, so the measured time includes the whole idle
    // period. A checkpoint that came sooner than kIdle after the commit would fail the check
    // below.
    store.SetInt("MatchCount", 4);
    ASSERT_TRUE(WaitForFullCheckpoints(store, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - committed, engine::WalCheckpointer::kIdle);
    EXPECT_EQ(InMainFileAlone(file_, "MatchCount"), 4);
}

TEST_F(KeyValueStoreTest, ACheckpointAskedInsideAChangeStartsOnceTheChangeIsStored) {
    // A store that counts the checkpoints it starts, which makes the moment of the start visible
    // without any waiting.
    CheckpointCountingStore store(file_);
    {
        engine::KeyValueStore::Transaction payOut(store);
        store.SetInt("Gold", 5);
        store.RequestCheckpoint();
        {
            engine::KeyValueStore::Transaction inner(store);
            store.RequestCheckpoint();
            // The inner commit does not store anything yet; only the outermost one does, so the
            // count must still be 0 after it.
            inner.Commit();
        }
        EXPECT_EQ(store.started, 0) << "not before the change is stored";
        payOut.Commit();
    }
    // Two requests within one change lead to a single checkpoint.
    EXPECT_EQ(store.started, 1);
    {
        engine::KeyValueStore::Transaction left(store);
        // Asked for inside a change that is then left without Commit. The request must go with the
        // change, or the next commit would start a checkpoint nobody wanted.
        store.RequestCheckpoint();
    }
    {
        engine::KeyValueStore::Transaction next(store);
        next.Commit();
    }
    EXPECT_EQ(store.started, 1) << "a change left undone asks for nothing, later ones neither";
    store.RequestCheckpoint();
    EXPECT_EQ(store.started, 2) << "outside a change it starts at once";
}

TEST_F(KeyValueStoreTest, AValueKeptAsideIsCopiedBesideTheStore) {
    auto store = engine::KeyValueStore::Open(file_);
    // JSON cut off in the middle, the kind of value a caller cannot parse but should not lose. It
    // is copied byte for byte.
    const std::string broken = "{\"achievements\":[{\"type\":";
    store->SetString("AchivementData", broken);
    const std::filesystem::path kept = store->KeepAside("AchivementData");
    EXPECT_EQ(kept.parent_path(), dir_);
    EXPECT_EQ(kept.filename().string().rfind("prefs.sqlite.AchivementData.damaged-", 0), 0u) << kept;
    EXPECT_EQ(ReadBytes(kept), broken);
    EXPECT_NE(store->KeepAside("AchivementData"), kept) << "a second copy does not overwrite the first";
    // A missing key has nothing to keep, which shows as an empty path and not as an exception.
    EXPECT_EQ(store->KeepAside("Missing"), std::filesystem::path());
}

// What a killed game leaves behind: the steps run on the file in a child process killed after them.
void KilledAfter(const std::filesystem::path& file, const std::vector<std::string>& steps) {
    // The child uses SQLite directly and not the store, so it can stop at points the store would
    // pass through. The results of the steps are ignored, so a mistyped step shows only in the
    // caller's checks.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        for (const std::string& step : steps) sqlite3_exec(db, step.c_str(), nullptr, nullptr, nullptr);
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(KeyValueStoreTest, ReadingTakesWhatAKilledGameLeftAndChangesNothing) {
    const std::string table = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
    // One open transaction without a COMMIT. Its 400 rows of 500 bytes are about 200 KB, and with
    // the cache set to a single page SQLite has to write changed pages into the main file early.
    // The kill then leaves that file half changed, with the journal needed to undo it.
    std::string big = "BEGIN";
    for (int i = 0; i < 400; ++i)
        big += "; INSERT INTO prefs VALUES ('Key" + std::to_string(i) + "', zeroblob(500))";
    const struct {
        const char* left;
        std::vector<std::string> steps;
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        // Killed between choosing the log and making the table: nothing was stored yet.
        {"a log and no table", {"PRAGMA journal_mode=WAL"}, {}},
        // Killed inside a change too big for memory: its journal must be rolled back, which a read-only
        // connection cannot do.
        {"a journal to roll back",
         {table, "INSERT INTO prefs VALUES ('MatchCount', '3')", "PRAGMA cache_size=1", big},
         {{"MatchCount", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        KilledAfter(file_, c.steps);
        // A hash of each file left behind, logs and journals included, taken before the store
        // looks at them.
        std::map<std::string, size_t> before;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            before[entry.path().filename().string()] = std::hash<std::string>()(ReadBytes(entry.path()));
        const auto store = engine::KeyValueStore::OpenForReading(file_);
        // Only rows committed before the kill may show: none in the first case, and MatchCount
        // without any of the 400 others in the second.
        EXPECT_EQ(store->All(), c.rows);
        EXPECT_FALSE(store->damage().has_value());
        EXPECT_EQ(store->GetInt("MatchCount", -1), c.rows.empty() ? -1 : 3);
        for (const auto& [name, hash] : before)
            EXPECT_EQ(std::hash<std::string>()(ReadBytes(dir_ / name)), hash) << name << " is left as it was";
    }
}

TEST_F(KeyValueStoreTest, CurrentStoreIsSetOnce) {
    // The current store is shared by the whole process, so the test starts by clearing whatever an
    // earlier one may have left.
    engine::KeyValueStore::SetCurrent(nullptr);
    EXPECT_FALSE(engine::KeyValueStore::HasCurrent());
    EXPECT_THROW(engine::KeyValueStore::Current(), engine::StoreError);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(file_));
    ASSERT_TRUE(engine::KeyValueStore::HasCurrent());
    engine::KeyValueStore::Current().SetInt("MergeTutorial", 2);
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MergeTutorial"), 2);
    // Lets go of the store before TearDown deletes its folder.
    engine::KeyValueStore::SetCurrent(nullptr);
}

// Restores one environment variable when the test ends.
class ScopedEnv {
  public:
    // A null value removes the variable for the test, which is not the same as setting it to an
    // empty string. The old value is copied at once, because the pointer from getenv may no longer
    // hold after the variable is changed.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ stands for "was not set", so a variable that was set but empty is removed
    // here. The name is kept as a pointer and has to outlive the object, as a literal does.
    ~ScopedEnv() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

  private:
    const char* name_;
    std::string old_;
};

using KeyValueStoreFolder = FreshStart;

TEST_F(KeyValueStoreFolder, FollowsDataDirThenXdgThenHome) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* expected;
    };
    // A given data folder is used exactly as it is, while the other two get the game's own
    // subfolder. A relative XDG path is passed over, as the XDG rules ask, and an empty one counts
    // as unset, so both fall through to HOME.
    const Case cases[] = {
        {"/data/mine", "/xdg", "/data/mine"},
        {"", "/xdg", "/xdg/grumbo"},
        {"", "relative/xdg", "/home/tester/.local/share/grumbo"},
        {"", "", "/home/tester/.local/share/grumbo"},
        {"", nullptr, "/home/tester/.local/share/grumbo"},
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Made anew in each round, so the variable is put back before the next case sets it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::KeyValueStore::DefaultFolder(c.dataDir), std::filesystem::path(c.expected));
    }
    EXPECT_EQ(engine::KeyValueStore::DefaultFile("/d").parent_path(), std::filesystem::path("/d"));
}

}  // namespace
