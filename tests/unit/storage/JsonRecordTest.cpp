/*
 * Checks that a record survives the way to JSON text and back, that unusable text reads as an
 * empty result and not as an exception, and that text which is not UTF-8 can still be written.
 */
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "FreshStart.h"

namespace {

struct LeagueRecord {
    int leagueID = 0;
    bool isCompleted = false;
    std::vector<int> medals;
};
// The generated reader requires each listed field, which is why {"leagueID":3} alone counts as
// broken below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LeagueRecord, leagueID, isCompleted, medals)

using JsonRecordTest = FreshStart;

TEST_F(JsonRecordTest, RecordsUseTheirFieldNamesAndRoundTrip) {
    const std::string text = engine::JsonRecord::WriteRecord(LeagueRecord{3, true, {1, 0, 2}});
    // The keys come out in alphabetical order and not as declared, because nlohmann::json keeps
    // objects sorted.
    EXPECT_EQ(text, R"({"isCompleted":true,"leagueID":3,"medals":[1,0,2]})");
    const auto back = engine::JsonRecord::Read<LeagueRecord>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->leagueID, 3);
    EXPECT_TRUE(back->isCompleted);
    EXPECT_EQ(back->medals, (std::vector<int>{1, 0, 2}));
}

TEST_F(JsonRecordTest, BrokenTextGivesNothingInsteadOfThrowing) {
    const char* broken[] = {
        "", "{", "not json", R"({"leagueID":3})", R"({"leagueID":"x","isCompleted":1,"medals":[]})", "[1,2]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::JsonRecord::Read<LeagueRecord>(text));
    }
    EXPECT_FALSE(engine::JsonRecord::Parse("{\"a\":"));
    EXPECT_TRUE(engine::JsonRecord::Parse("[]"));
}

TEST_F(JsonRecordTest, InvalidUtf8IsWrittenNotThrown) {
    // The byte 0xff never occurs in UTF-8, and by default nlohmann::json throws when it writes
    // such a string.
    const nlohmann::json value = {{"nickname", std::string("bad\xff")}};
    std::string text;
    EXPECT_NO_THROW(text = engine::JsonRecord::Write(value));
    EXPECT_TRUE(engine::JsonRecord::Parse(text));
}

}  // namespace
