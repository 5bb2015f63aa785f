/*
 * Tests the key-value store on real SQLite files: values and defaults, transactions, the
 * write-ahead log, damaged files, a refused write and a killed process, along with the folder lock
 * and the choice of data folder. Most tests write through one store, close it and open the same
 * file again, so that they see what reached the disk and not what a connection remembers. The log
 * sink, the commit listener and the current store are shared by the whole process, so whatever a
 * test sets there must be cleared before the objects it refers to are gone.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Log.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace {

class KeyValueStoreTest : public FreshStart {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be an array that can be changed
        // and not a pointer to a literal.
        char pattern[] = "/tmp/grumbo-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        // A sink set by a test refers to that test's local variables, which no longer exist here,
        // so it is removed before anything else can log.
        engine::Log::SetSink({});
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripAndSurviveReopening) {
    // The quote and the SQL in this key would end the statement early if keys were pasted into it.
    // It must come back as plain text.
    const std::string awkward = "x'); DROP TABLE prefs; --";
    const std::string text = "{\"name\":\"小明\",\"note\":\"it's \\\"quoted\\\"\"}";
    {
        // The store lives in this block alone, so it is closed before the file is opened again
        // below.
        auto store = engine::KeyValueStore::Open(file_);
        EXPECT_FALSE(store->HasKey("Gold"));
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
    EXPECT_TRUE(store->HasKey("Empty"));
    // An empty value is still a stored value: the default is for missing keys.
    EXPECT_EQ(store->GetString("Empty", "default"), "");

    // All returns the rows sorted by key, with integers as text. Capitals sort before small
    // letters, so the key starting with x comes last.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Empty", ""}, {"Gold", "123456789012"}, {"MatchCount", "3"}, {"Max", "2147483647"}, {awkward, text}};
    EXPECT_EQ(store->All(), expected);

    store->DeleteKey("Gold");
    // Deleting a key that was never stored is no error and removes nothing, so four of the five
    // rows remain.
    store->DeleteKey("NeverThere");
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_EQ(store->All().size(), 4u);
}

TEST_F(KeyValueStoreTest, NonIntegerReadsAsDefaultWithAWarningNamingTheKey) {
    auto store = engine::KeyValueStore::Open(file_);
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    // Text counts as an integer only as a whole, so a trailing letter or a leading space spoils
    // it. 2147483648 and -2147483649 lie just one outside the range of a 32-bit int.
    const char* broken[] = {"abc", "12x", "", "2147483648", "-2147483649", "99999999999999999999",
                            "1.5", " 5"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        warnings.clear();
        store->SetString("Ruby", text);
        EXPECT_EQ(store->GetInt("Ruby", 42), 42);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"Ruby\""), std::string::npos) << warnings[0];
    }
    // The lowest int is still inside the range and must be read, not replaced by the default.
    store->SetString("Ruby", "-2147483648");
    EXPECT_EQ(store->GetInt("Ruby", 42), -2147483648);
}

TEST_F(KeyValueStoreTest, SetsSurviveAKilledProcess) {
    constexpr int kSets =
        2500;  // past the point where the log is folded back, so a checkpoint may be cut short
    // The child does the writing, so that it can be killed while this process lives on to look at
    // the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = engine::KeyValueStore::Open(file_);
        for (int i = 0; i < kSets; ++i) store->SetInt("Key" + std::to_string(i), i);
        store->SetString("Last", "written just before the kill");
        // SIGKILL cannot be caught, so no destructor runs and the store is never closed. The sets
        // must already be where a new process can find them.
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from a child that ended early for another reason, which would make
    // the checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = engine::KeyValueStore::Open(file_);
    EXPECT_EQ(store->GetString("Last"), "written just before the kill");
    // ASSERT stops at the first lost key, where EXPECT could print thousands of failures.
    for (int i = 0; i < kSets; ++i) ASSERT_EQ(store->GetInt("Key" + std::to_string(i), -1), i) << i;
}

// Waits until no checkpoint has run for 50 ms.
// Until the background thread has copied the whole log back (on a loaded machine that can take a while).
void WaitForCheckpoints(const engine::SqliteKeyValueStore& store) {
    // Waits at most 400 times 25 ms, about ten seconds, and then returns even if the log is not
    // folded, leaving the verdict to the caller's checks.
    for (int i = 0; i < 400 && !store.logFolded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

TEST_F(KeyValueStoreTest, TheLogIsFoldedBackInTheBackground) {
    constexpr int kBursts = 3, kSetsPerBurst = 1200;  // each set adds one page of about 4 KB to the log
    {
        // The concrete class is used because the test asks it for logFolded and checkpoints.
        engine::SqliteKeyValueStore store(file_, engine::KeyValueStore::Durability::Process);
        uintmax_t largestLog = 0;
        for (int burst = 0; burst < kBursts; ++burst) {
            for (int i = 0; i < kSetsPerBurst; ++i)
                store.SetInt("TotalCollection", burst * kSetsPerBurst + i);
            // The size is taken right after a burst, when the log is longest. One burst is about
            // 1200 * 4100 bytes, near 5 MB, and three would be near 15 MB. The limit checked
            // below, 1200 * 4200 * 3 / 2 = 7560000, lies between the two.
            largestLog = std::max(largestLog, std::filesystem::file_size(dir_ / "prefs.sqlite-wal"));
            WaitForCheckpoints(store);  // the game's sets come far apart; here the pause is explicit
        }
        EXPECT_GE(store.checkpoints(), kBursts);
        // The log starts over once folded back: it holds one burst, not all of them.
        EXPECT_LT(largestLog, uintmax_t{kSetsPerBurst} * 4200 * 3 / 2);
        EXPECT_EQ(store.GetInt("TotalCollection"), kBursts * kSetsPerBurst - 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite-wal"));  // closing folds the rest in
    EXPECT_EQ(engine::KeyValueStore::Open(file_)->GetInt("TotalCollection"), kBursts * kSetsPerBurst - 1);
}

TEST_F(KeyValueStoreTest, EveryCommitReachesTheListenerAfterItIsDone) {
    const auto store = engine::KeyValueStore::Open(file_);
    std::vector<int> seen;  // the value stored when each call came
    // The listener reads the store from inside the call, so each value it sees was already in
    // place. After the delete it reads the default, -1.
    engine::KeyValueStore::SetCommitListener([&] { seen.push_back(store->GetInt("MatchCount", -1)); });
    store->SetInt("MatchCount", 1);
    store->SetString("MatchCount", "2");
    store->DeleteKey("MatchCount");
    (void)store->GetInt("MatchCount");  // reads commit nothing
    // The listener refers to local variables, so it must be cleared before the test ends. The set
    // that follows shows that it is no longer called.
    engine::KeyValueStore::SetCommitListener(nullptr);
    store->SetInt("MatchCount", 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -1}));
}

TEST_F(KeyValueStoreTest, OpenCreatesTheFolderAndRejectsWhatIsNoStore) {
    const auto nested = dir_ / "a" / "b" / "prefs.sqlite";
    // The store is a temporary and closes at the end of the statement. The folders a and b do not
    // exist before it is opened.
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
    // Commit finishes both transactions, Leave drops the outer one after the inner has committed,
    // and LeaveInner drops the inner one. The changes are kept in the first case alone.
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
            engine::KeyValueStore::Transaction payOut(*store);
            store->SetString("Gold", "250");
            {
                engine::KeyValueStore::Transaction medal(*store);
                store->SetString("Medals", "1,0,0");
                store->DeleteKey("ActiveDailyReward");
                // An inner commit does not store anything for good by itself: with Leave, the
                // medals are still 0,0,0 afterwards.
                if (c.end != End::LeaveInner) medal.Commit();
            }
            store->SetString("Gem", "7");
            EXPECT_EQ(store->GetString("Gold"), "250") << "a change reads its own sets";
            if (c.end != End::Leave) payOut.Commit();
        } catch (const engine::StoreError& e) {
            // An inner transaction left without a commit spoils the outer one, so an error is
            // accepted in that case and in no other.
            EXPECT_EQ(c.end, End::LeaveInner) << e.what();
        }
        // Closing first makes the checks read the file as the transaction left it.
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
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error that the store can report, so this must come
        // before the limit is lowered.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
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
        // The limit leaves the log room for 4096 bytes more, while the 20 values below need 80000,
        // so the transaction cannot be written in full.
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
        // The message has to stay on one line.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Room again, but the store stays stopped: nothing is written after a refused change.
    EXPECT_THROW(store->SetInt("MatchCount", 4), engine::StoreError);
    // Starting a transaction is refused as well, before any change is made in it.
    EXPECT_THROW(engine::KeyValueStore::Transaction{*store}, engine::StoreError);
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

TEST_F(KeyValueStoreTest, ADamagedStoreIsKeptAsideAndRebuiltFromWhatCanBeRead) {
    // Truncate cuts off the end, OverwritePage spoils a page in the middle, and NotAStore destroys
    // the start, by which SQLite recognises its files.
    enum class Harm { Truncate, OverwritePage, NotAStore };
    for (const Harm harm : {Harm::Truncate, Harm::OverwritePage, Harm::NotAStore}) {
        SCOPED_TRACE(static_cast<int>(harm));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::map<std::string, std::string> stored{{"MatchCount", "3"}};
        // The values alone take 40 * 200 = 8000 bytes, more than one page of 4096, so the rows are
        // spread out and harm to one page need not reach them all.
        for (int i = 0; i < 40; ++i) stored["Key" + std::to_string(100 + i)] = std::string(200, 'a' + i % 26);
        {
            auto store = engine::KeyValueStore::Open(file_);
            engine::KeyValueStore::Transaction fill(*store);
            for (const auto& [key, value] : stored) store->SetString(key, value);
            // Leaving the block closes the store, which folds the log in, so the damage below is
            // done to a file that holds all 41 rows.
            fill.Commit();
        }
        if (harm == Harm::Truncate) {
            std::filesystem::resize_file(file_, std::filesystem::file_size(file_) - 3000);
        } else {
            // Opening for both reading and writing keeps the existing content; for writing alone
            // it would be emptied.
            std::fstream out(file_, std::ios::in | std::ios::out | std::ios::binary);
            // Offset 0 is the file header, and 4096 * 3 = 12288 is where the fourth page begins.
            // The 4096 bytes written there cover one page.
            out.seekp(harm == Harm::NotAStore ? 0 : 4096 * 3);
            out << std::string(4096, '\xff');
        }
        const std::string damaged = ReadBytes(file_);

        // Reading only reports: the file stays where it is, as it is.
        const auto looked = engine::KeyValueStore::OpenForReading(file_);
        ASSERT_TRUE(looked->damage().has_value());
        EXPECT_EQ(ReadBytes(file_), damaged);

        std::vector<std::string> warnings;
        engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
            if (level == engine::Log::Level::Warning) warnings.push_back(line);
        });
        auto store = engine::KeyValueStore::Open(file_);
        // The sink covers just the opening, so the single warning expected below is the one about
        // the damage.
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
        // Collects the keys named as lost and, in the loop, those read back. As a set it counts a
        // key once even if it were in both.
        std::set<std::string> accounted(damage.lost.begin(), damage.lost.end());
        for (const auto& [key, value] : damage.readable) {
            EXPECT_EQ(value, stored[key]) << key;
            accounted.insert(key);
        }
        // When some losses could not be named, the two lists cannot add up to the stored rows, so
        // the sum is checked only without them.
        if (!damage.unnamedLosses) {
            EXPECT_EQ(accounted.size(), stored.size()) << "every key is read or named lost";
        }
        EXPECT_LT(damage.readable.size(), stored.size());
        // The rebuilt store is sound and takes writes.
        store->SetInt("MatchCount", 4);
        store.reset();
        auto reopened = engine::KeyValueStore::Open(file_);
        // The damage is reported by the opening that finds it. The rebuilt file opens without any.
        EXPECT_FALSE(reopened->damage().has_value());
        EXPECT_EQ(reopened->GetInt("MatchCount"), 4);
    }
}

using KeyValueStoreExcerpt = FreshStart;

TEST_F(KeyValueStoreExcerpt, QuotesAtMostEightyCharactersEscaped) {
    // Quotes and backslashes get a backslash, and bytes that are not printable ASCII become \x and
    // two hex digits. Long text is cut after 80 characters, and its full size in bytes is added
    // behind the closing quote.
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
    // A null result means that the folder is already held, and this is so within one process too.
    // The lock lasts as long as the returned object.
    EXPECT_EQ(engine::FolderLock::TryLock(dir_ / "data"), nullptr);
    first.reset();
    EXPECT_NE(engine::FolderLock::TryLock(dir_ / "data"), nullptr);
    std::ofstream(dir_ / "plain") << "x";
    // A path that cannot be a folder throws, so a caller can tell it from a folder in use.
    EXPECT_THROW(engine::FolderLock::TryLock(dir_ / "plain"), engine::StoreError);
}

TEST_F(KeyValueStoreTest, PowerLossDurabilityStoresTheSame) {
    auto store = engine::KeyValueStore::Open(file_, engine::KeyValueStore::Durability::PowerLoss);
    store->SetInt("SoundOn", 0);
    // The first store is still open here, so a second connection must see its committed value. The
    // default differs from the stored 0, so a lost write would show.
    EXPECT_EQ(engine::KeyValueStore::Open(file_)->GetInt("SoundOn", 1), 0);
}

TEST_F(KeyValueStoreTest, CurrentStoreIsSetOnce) {
    engine::KeyValueStore::SetCurrent(nullptr);
    EXPECT_FALSE(engine::KeyValueStore::HasCurrent());
    EXPECT_THROW(engine::KeyValueStore::Current(), engine::StoreError);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(file_));
    ASSERT_TRUE(engine::KeyValueStore::HasCurrent());
    engine::KeyValueStore::Current().SetInt("MergeTutorial", 2);
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MergeTutorial"), 2);
    // The current store outlives the test unless it is cleared, and its folder is about to be
    // removed.
    engine::KeyValueStore::SetCurrent(nullptr);
}

// Restores one environment variable when the test ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the text getenv points to may change once the variable
        // is set again. The name is kept as a pointer, so it must outlive this object, as a
        // literal does.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, while an empty text sets it to nothing, so tests can
        // tell the two apart.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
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
    // A data folder given by the caller is used as it stands. Otherwise an absolute XDG path gets
    // grumbo appended, and a relative, empty or unset one is passed over in favour of the home
    // folder.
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
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::KeyValueStore::DefaultFolder(c.dataDir), std::filesystem::path(c.expected));
    }
    EXPECT_EQ(engine::KeyValueStore::DefaultFile("/d").parent_path(), std::filesystem::path("/d"));
}

}  // namespace
