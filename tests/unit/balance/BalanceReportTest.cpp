/*
 * Feeds hand-made match records to BalanceReport and checks the text lines and the HTML page it
 * makes of them, down to the exact wording. Match builds the samples from a few numbers, so that
 * the expected figures can be worked out by hand. Page writes a report to a temporary file, reads
 * it back and deletes it, and Count then tells how often a chart label occurs in it. The order of
 * the samples is the order of the run, which the start levels and the held amounts depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "game/scene/BalanceReport.h"

using namespace Tavrin;

namespace {

// The length follows from the rank, 120 s plus 10 s a place: rank 1 lasts 130 s and rank 5 lasts
// 170 s. The expected medians rest on this. Gold and goldHeld are both in units of the
// coefficient, where 0 means plain and 1 means thousands.
BalanceSample Match(int ranking, long long gold, int startLevel, int64_t goldHeld, int league = 1,
                    int coefficient = 0) {
    BalanceSample s;
    s.coefficient = coefficient;
    s.record.ranking = ranking;
    s.record.gold = gold;
    s.record.gems = 2;
    s.record.startLevel = startLevel;
    s.record.gameTime = 120.f + 10.f * ranking;
    s.record.firstEvolution = 5.f;
    s.league = league;
    s.goldHeld = goldHeld;
    s.gemsHeld = 0;
    return s;
}

}  // namespace

using BalanceReportTest = FreshStart;

// Ranks run from 1 to 4 five times, so 15 of 20 are podiums and 5 are wins. Each start level lasts
// four matches, which is two tenths of the run. The last match holds 60 * 20 = 1200 of the 2000
// gold earned, hence 800 spent.
TEST_F(BalanceReportTest, RatesLevelsByTenthAndWhatTheBoardSpent) {
    // 100 gold earned, 60 kept: 40 spent before the second pay-out... and so on; gems are all spent.
    std::vector<BalanceSample> samples;
    for (int i = 0; i < 20; ++i) samples.push_back(Match(i % 4 + 1, 100, 1 + i / 4, 60 * (i + 1)));
    EXPECT_EQ(BalanceReport::Line(samples, 0, 0),
              "balance: podium 15/20 (75 %), wins 5/20 (25 %), start level by tenth 1 1 2 2 3 3 4 4 5 5, "
              "gold earned 2000 spent 800, gems earned 40 spent 40");
    // The comma after the third 1 in the expected text proves that the list ends there and is not
    // padded to ten entries.
    const std::vector<BalanceSample> three(samples.begin(), samples.begin() + 3);
    EXPECT_NE(BalanceReport::Line(three, 0, 0).find("start level by tenth 1 1 1,"), std::string::npos)
        << "a short run reports each of its matches once";
    // An empty run has to give 0 % rather than divide by zero.
    EXPECT_EQ(BalanceReport::Line({}, 0, 0),
              "balance: podium 0/0 (0 %), wins 0/0 (0 %), start level by tenth, gold earned 0 spent 0, gems "
              "earned 0 spent 0");
}

TEST_F(BalanceReportTest, ThePageIsSelfContainedWithChartsPerLeagueBand) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("grumbo-report-" + std::to_string(::getpid()) + ".html");
    // A win in league 3 and a fifth place in league 12 put one match in each band, with podium
    // shares of 100 % and 0 %.
    std::vector<BalanceSample> samples{Match(1, 100, 1, 100, 3), Match(5, 40, 2, 90, 12)};
    ASSERT_TRUE(BalanceReport::WriteHtml(file, samples, 0, 0));
    std::ifstream in(file);
    std::stringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    std::filesystem::remove(file);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg"), html.find("http"))
        << "only the SVG namespace names a site";
    for (const char* part :
         {"Match length", "Rank", "First evolution", "Evolutions per match", "Start level over the run",
          "Gold held over the run", "Podium over the last 20 matches",
          "Evolutions per match over the last 20 matches", "Podium per league", "Matches per league",
          "leagues 1-10: 1 matches", "leagues 11-20: 1 matches", "<title>1-10: 100 %</title>",
          "<title>11-20: 0 %</title>"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // A path that cannot be opened is reported by the return value, not by an exception.
    EXPECT_FALSE(BalanceReport::WriteHtml("/nonexistent-folder/report.html", samples, 0, 0));
}

// Uses EXPECT because a gtest ASSERT returns without a value, which a function returning a string
// cannot do.
std::string Page(const std::vector<BalanceSample>& samples) {
    const auto file =
        std::filesystem::temp_directory_path() / ("grumbo-report-" + std::to_string(::getpid()) + ".html");
    EXPECT_TRUE(BalanceReport::WriteHtml(file, samples, 0, 0));
    std::ifstream in(file);
    std::stringstream page;
    page << in.rdbuf();
    std::filesystem::remove(file);
    return page.str();
}

// Searches on from one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(BalanceReportTest, GoldIsPlainUnitsOnALogScaleWrittenAsTheHeaderWritesIt) {
    // 2 500 000 held in thousands is 2.5e9 plain; the scale reaches the first label above it.
    std::vector<BalanceSample> samples{Match(1, 1000, 1, 500), Match(2, 2500, 12, 2500000, 1, 1)};
    const std::string html = Page(samples);
    for (const char* label : {">10<", ">10K<", ">10M<", ">10B<"})
        EXPECT_NE(html.find(label), std::string::npos) << label;
    EXPECT_EQ(html.find(">10T<"), std::string::npos) << "no scale beyond the largest amount";
    EXPECT_EQ(html.find("e+"), std::string::npos) << "no number in exponent form";
    EXPECT_NE(html.find("gold earned 2501K"), std::string::npos) << "the header's form, in plain units";
    struct Row {
        double plain;
        const char* shown;
    };
    // Four digits may stand before a suffix, so 2.5e9 is written 2500M and not in the next unit.
    for (const Row& row : std::vector<Row>{{999, "999"}, {2.5e9, "2500M"}, {1.15e19, "11.50AA"}, {0, "0"}})
        EXPECT_EQ(BalanceReport::Amount(row.plain), row.shown) << row.plain;
    // The line adds both matches' gold in plain units: 1000 + 2 500 000.
    EXPECT_NE(BalanceReport::Line(samples, 0, 0).find("gold earned 2501000 "), std::string::npos)
        << BalanceReport::Line(samples, 0, 0);
}

TEST_F(BalanceReportTest, TheClimbByLeagueAndBandWithTheSameBinsInEveryBand) {
    std::vector<BalanceSample> samples;
    // League 1 in three matches (a podium ends it), league 2 in one, league 12 in two.
    for (const auto& [rank, league] :
         std::vector<std::pair<int, int>>{{5, 1}, {4, 1}, {2, 1}, {1, 2}, {9, 12}, {3, 12}})
        samples.push_back(Match(rank, 10, 1, 0, league));
    samples[0].record.upgrades = 0;
    samples[1].record.upgrades = 4;
    samples[4].record.gameTime = 290.f;  // the longest match of the run: the last length bin for every band
    // A negative time means that the match had no evolution. It must not pass as "within 20 s", so
    // the second band counts 1 of 2.
    samples[4].record.firstEvolution = -1.f;
    EXPECT_EQ(BalanceReport::ClimbLine(samples),
              "balance: matches per league 1:3 2:1 12:2, mean 2.0; evolutions per match 0:5 4:1, mean 0.7");
    const std::vector<std::string> bands = BalanceReport::BandLines(samples);
    ASSERT_EQ(bands.size(), 2u);
    // Ranks 5, 4, 2 and 1 last 170, 160, 140 and 130 s, and the median is (140 + 160) / 2 = 150 s.
    // Four evolutions in 4 matches make 1.0, and 4 matches over 2 leagues make 2.0.
    EXPECT_EQ(bands[0],
              "balance: leagues 1-10: 4 matches, podium 2/4 (50 %), wins 1/4 (25 %), median length 150.0 s, "
              "evolutions per match 1.0, first evolution within 20 s 4/4 (100 %), matches per league 2.0");
    EXPECT_NE(bands[1].find("matches per league 2.0"), std::string::npos) << bands[1];
    EXPECT_NE(bands[1].find("within 20 s 1/2 (50 %)"), std::string::npos) << bands[1];
    // The whole run and both bands draw lengths in 30 s bins up to 270 s and ranks 1 to 9.
    const std::string html = Page(samples);
    // The 290 s match falls in the bin that starts at 270. The first band has neither that length
    // nor a rank 9, yet it draws both bins.
    EXPECT_EQ(Count(html, "<title>270: "), 3u);
    EXPECT_EQ(Count(html, "<title>9: "), 3u);
    EXPECT_EQ(Count(html, "<title>300: "), 0u);
}

// The coefficient changes after match 100, so each entry has to use that of its own match: 100 *
// 1000 plain gold is 100K.
TEST_F(BalanceReportTest, HeldAtTheMatchesOfALongRun) {
    std::vector<BalanceSample> samples;
    for (int i = 1; i <= 120; ++i) {
        samples.push_back(Match(4, 10, 1, i * 1000, 1, i > 100 ? 1 : 0));
        samples.back().gemsHeld = i;
    }
    EXPECT_EQ(BalanceReport::HeldLine(samples),
              "balance: held at match 50 gold 50K gems 50; at match 100 gold 100K gems 100");
    samples.back().goldHeld = 0;
    // Twenty matches end before the first mark at 50, so no entry follows the opening words.
    samples.resize(20);
    EXPECT_EQ(BalanceReport::HeldLine(samples), "balance: held");
}
