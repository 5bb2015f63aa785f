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

BalanceSample Match(int ranking, long long gold, int startLevel, int64_t goldHeld, int league = 1) {
    BalanceSample s;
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

TEST_F(BalanceReportTest, RatesLevelsByTenthAndWhatTheBoardSpent) {
    // 100 gold earned, 60 kept: 40 spent before the second pay-out... and so on; gems are all spent.
    std::vector<BalanceSample> samples;
    for (int i = 0; i < 20; ++i) samples.push_back(Match(i % 4 + 1, 100, 1 + i / 4, 60 * (i + 1)));
    EXPECT_EQ(BalanceReport::Line(samples, 0, 0),
              "balance: podium 15/20 (75 %), wins 5/20 (25 %), start level by tenth 1 1 2 2 3 3 4 4 5 5, "
              "gold earned 2000 spent 800, gems earned 40 spent 40");
    const std::vector<BalanceSample> three(samples.begin(), samples.begin() + 3);
    EXPECT_NE(BalanceReport::Line(three, 0, 0).find("start level by tenth 1 1 1,"), std::string::npos)
        << "a short run reports each of its matches once";
    EXPECT_EQ(BalanceReport::Line({}, 0, 0),
              "balance: podium 0/0 (0 %), wins 0/0 (0 %), start level by tenth, gold earned 0 spent 0, gems "
              "earned 0 spent 0");
}

TEST_F(BalanceReportTest, ThePageIsSelfContainedWithChartsPerLeagueBand) {
    const auto file =
        std::filesystem::temp_directory_path() / ("grumbo-report-" + std::to_string(::getpid()) + ".html");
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
    for (const char* part : {"Match length", "Rank", "First evolution", "Start level over the run",
                             "Gold held over the run", "leagues 1-4: 1 matches", "leagues 10-19: 1 matches"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_FALSE(BalanceReport::WriteHtml("/nonexistent-folder/report.html", samples, 0, 0));
}
