/*
 * Checks the small helpers in Extensions: ordinals, colour codes, limits, list handling, random
 * directions, shuffling and nickname changes. Helpers that draw random numbers are checked in two
 * ways: by counting outcomes over many runs against their expected shares, and by seeding the
 * shared generator twice with one value and comparing results. The seeds are fixed, so the counts
 * repeat from run to run. Nicknames are first sorted by Classify, which undoes the decoration so
 * that the name inside can be checked separately.
 */
#include "game/frame/Extensions.h"
#include "game/frame/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Random.h"
#include "game/state/Medal.h"

namespace {

using Tavrin::Extensions;

using ExtensionsTest = FreshStart;

// The English suffix follows the last digit except where the last two are 11, 12 or 13, so 21
// gives "21st" but 111 gives "111th". The chosen language is shared state, so each half sets its
// own before asking for ranks.
TEST_F(ExtensionsTest, RanksFollowTheLanguagesOrdinals) {
    const std::map<int, std::string> english = {
        {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},  {12, "12th"},
        {13, "13th"}, {20, "20th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},  {30, "30th"},
        {0, "0th"},   {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}};
    Tavrin::Texts::Use("en");
    for (const auto& [rank, text] : english) EXPECT_EQ(Extensions::Rank(rank), text);
    Tavrin::Texts::Use("zh");
    for (int rank : {1, 2, 3, 10, 11, 21})
        EXPECT_EQ(Extensions::Rank(rank), "第" + std::to_string(rank) + "名");
}

TEST_F(ExtensionsTest, ColoursAndLimits) {
    // The alpha of 0.5 leaves no trace: the result has six digits, two per colour channel, with
    // 241 written as F1.
    EXPECT_EQ(Extensions::Hex({1.f, 241.f / 255.f, 0.f, 0.5f}), "FFF100");
    EXPECT_EQ(Extensions::Hex({0.5f, 2.f, -1.f, 1.f}), "7FFF00");  // 127.5 truncates; out of range clamps
    // 0.999 * 255 is 254.7 and becomes FE, and 0.0039 * 255 is 0.99 and becomes 00, so values just
    // under a whole step are not rounded up.
    EXPECT_EQ(Extensions::Hex({0.999f, 1.f / 255.f, 0.0039f, 1.f}), "FE0100");
    // MinLimit raises a value to the lower bound and MaxLimit cuts it to the upper one, so each
    // returns the limit here.
    EXPECT_EQ(Extensions::MinLimit(3, 5), 5);
    EXPECT_EQ(Extensions::MaxLimit(7, 5), 5);
    EXPECT_TRUE(Extensions::IsEven(-4));
    // In C++ -3 % 2 is -1, so a parity check that compares the remainder with 1 would take -3 for
    // even.
    EXPECT_FALSE(Extensions::IsEven(-3));
    EXPECT_EQ(Extensions::Index(Tavrin::Medal::Bronze), 2);
}

TEST_F(ExtensionsTest, ListHelpersHandleEmptyLists) {
    std::vector<int> list = {4, 5, 6};
    EXPECT_EQ(Extensions::Print(list), "4-5-6");
    EXPECT_EQ(Extensions::RemoveFirst(list), 4);
    EXPECT_EQ(Extensions::RemoveLast(list), 6);
    EXPECT_EQ(list, std::vector<int>{5});
    // One element is left, so the pick is certain and needs no seed.
    EXPECT_EQ(Extensions::PickRandom(list), 5);
    list.clear();
    // On an empty list the helpers return a default value, 0 for int and "" for a string, so a
    // caller cannot tell that apart from a stored 0.
    EXPECT_EQ(Extensions::PickRandom(list), 0);
    EXPECT_EQ(Extensions::RemoveFirst(list), 0);
    EXPECT_EQ(Extensions::RemoveLast(list), 0);
    EXPECT_EQ(Extensions::PickRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(Extensions::Print(list), "");
}

TEST_F(ExtensionsTest, RandomDirectionsAreTheFourHorizontalOnes) {
    engine::Random::Seed(7);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 4000; ++i) {
        // The argument does not scale the result: passing 9 must still give steps of length 1
        // along x or z.
        const glm::vec3 d = Extensions::Rand(glm::vec3(9.f));
        ++seen[{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.z)}];
    }
    // Must come before the lookups below, because operator[] adds a missing direction with a count
    // of 0. About 1000 draws are expected for each direction, and 150 either way is more than five
    // standard deviations.
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& direction : {std::array<int, 3>{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}}) {
        EXPECT_GT(seen[direction], 850);
        EXPECT_LT(seen[direction], 1150);
    }
}

// Swapping each index with one drawn from the whole list is not uniform: of the 27 equally likely draws
// for three elements, the identity comes out 4 times and (1,0,2) 5 times.
TEST_F(ExtensionsTest, ShuffleSwapsEachIndexWithAnyIndex) {
    engine::Random::Seed(11);
    // A multiple of 27, so the expected counts are whole: 8000 for a share of 4/27 and 10000 for
    // 5/27.
    constexpr int kRuns = 54000;
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> list = {0, 1, 2};
        Extensions::Shuffle(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    auto share = [&](std::vector<int> permutation) { return counts[permutation] / double(kRuns); };
    // The tolerance is narrow enough to tell 4/27 (0.148) and 5/27 (0.185) from each other and
    // from the 1/6 (0.167) of a uniform shuffle.
    EXPECT_NEAR(share({0, 1, 2}), 4.0 / 27, 0.008);
    EXPECT_NEAR(share({2, 1, 0}), 4.0 / 27, 0.008);
    EXPECT_NEAR(share({1, 0, 2}), 5.0 / 27, 0.008);
    EXPECT_NEAR(share({1, 2, 0}), 5.0 / 27, 0.008);

    std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    engine::Random::Seed(3);
    Extensions::Shuffle(a);
    engine::Random::Seed(3);
    Extensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // Sorting the shuffled list must give back the numbers 1 to 8, which shows that none was lost
    // or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> empty;
    Extensions::Shuffle(empty);
}

// What AlterNickname did to "Big Bob", and the name it worked on.
struct Variation {
    std::string kind;
    std::string core;
};

// Relies on the plain name having seven characters, as "Big Bob" does: brackets make nine, a
// symbol eight, and a number of one to three digits eight to ten.
Variation Classify(const std::string& name) {
    const std::string symbols = "*&^?#@";
    if (name.size() == 9 &&
        ((name.front() == '(' && name.back() == ')') || (name.front() == '[' && name.back() == ']')))
        return {"brackets", name.substr(1, 7)};
    if (name.size() > 7 && name.size() <= 10 && std::all_of(name.begin() + 7, name.end(), ::isdigit) &&
        name[7] != '0') {
        // At most three digits get here, so stoi cannot overflow. 999 is the one value reported as
        // a bad number, since a leading zero was already turned away.
        const int number = std::stoi(name.substr(7));
        return {number >= 1 && number <= 998 ? "number" : "bad number", name.substr(0, 7)};
    }
    if (name.size() == 8 && symbols.find(name.front()) != std::string::npos)
        return {"symbol in front", name.substr(1)};
    if (name.size() == 8 && symbols.find(name.back()) != std::string::npos)
        return {"symbol after", name.substr(0, 7)};
    // Unknown shapes land here with the whole name as core, so "Big-Bob007" fails the caller's
    // check on the core instead of being counted as unchanged.
    return {"unchanged", name};
}

TEST_F(ExtensionsTest, NicknameVariationsFollowTheirOdds) {
    engine::Random::Seed(2024);
    std::map<std::string, int> kinds;
    int lowered = 0, dashed = 0;
    constexpr int kRuns = 10000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string name = Extensions::AlterNickname("Big Bob");
        const Variation variation = Classify(name);
        ++kinds[variation.kind];
        const std::string& core = variation.core;
        // The space must have become a dash or an underscore, and lower case applies to both words
        // or neither; "big-Bob" would fail.
        ASSERT_TRUE(core == "Big-Bob" || core == "Big_Bob" || core == "big-bob" || core == "big_bob") << name;
        lowered += core[0] == 'b';
        dashed += core[3] == '-';
    }
    auto share = [&](int count) { return count / double(kRuns); };
    EXPECT_NEAR(share(kinds["brackets"]), 0.1, 0.015);
    EXPECT_NEAR(share(kinds["number"]), 0.4, 0.02);
    EXPECT_NEAR(share(kinds["symbol in front"]), 0.1, 0.015);
    EXPECT_NEAR(share(kinds["symbol after"]), 0.1, 0.015);
    EXPECT_NEAR(share(kinds["unchanged"]), 0.3, 0.02);
    EXPECT_EQ(kinds["bad number"], 0);
    EXPECT_NEAR(share(lowered), 0.5, 0.02);
    EXPECT_NEAR(share(dashed), 0.5, 0.02);

    engine::Random::Seed(5);
    const std::string first = Extensions::AlterNickname("小明 Lee");
    engine::Random::Seed(5);
    EXPECT_EQ(Extensions::AlterNickname("小明 Lee"), first);
    // The Chinese characters take several bytes each in UTF-8, so finding them whole shows that
    // the changes did not break them up.
    EXPECT_NE(first.find("小明"), std::string::npos);
}

}  // namespace
