#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/arena/MatchDirector.h"

namespace Tavrin {

/// One finished match of a bot run and the purse right after its pay-out.
struct BalanceSample {
    MatchRecord record;
    /// The league the match was played in.
    int league = 1;
    /// The purse in the profile's own gold unit, 1000^coefficient (the match's gold too).
    int64_t goldHeld = 0;
    int64_t gemsHeld = 0;
    int coefficient = 0;
};

/// The figures a designer tunes the economy and the difficulty by, over the matches of a bot run: podium and
/// win rates, the start level after each tenth of the run, gold and gems earned and spent, matches per
/// league, evolutions per match, the same by league band; and a self-contained page of charts (inline SVG,
/// no scripts) with every gold amount in plain units, written as the header writes it.
class BalanceReport {
  public:
    /// "balance: podium ..., wins ..., start level by tenth ..., gold earned E spent S, gems earned E spent
    /// S", gold in plain units. What was spent is what was earned less what the purse gained; the *Before
    /// are the purse before the first match, gold in plain units.
    static std::string Line(const std::vector<BalanceSample>& samples, int64_t goldBefore,
                            int64_t gemsBefore);
    /// "balance: matches per league 1:3 2:1 ..., mean M; evolutions per match 0:N 1:N ..., mean E".
    static std::string ClimbLine(const std::vector<BalanceSample>& samples);
    /// One line per league band: matches, podium, wins, median length, evolutions, first evolution within
    /// 20 s, matches per league.
    static std::vector<std::string> BandLines(const std::vector<BalanceSample>& samples);
    /// "balance: held at match 50 gold G gems N; ..." at matches 50, 100, 200 and 300 of the run, gold as
    /// the header writes it.
    static std::string HeldLine(const std::vector<BalanceSample>& samples);
    /// Writes the page; false when the file cannot be written.
    static bool WriteHtml(const std::filesystem::path& file, const std::vector<BalanceSample>& samples,
                          int64_t goldBefore, int64_t gemsBefore);
    /// The league band a league is reported in: tens, 1-10, 11-20 and so on.
    static std::string Band(int league);
    /// A plain gold amount as the header writes it, in the largest unit that holds it.
    static std::string Amount(double plainGold);
};

}  // namespace Tavrin
