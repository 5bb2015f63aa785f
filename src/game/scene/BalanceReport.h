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
    int league = 1;
    int64_t goldHeld = 0;
    int64_t gemsHeld = 0;
};

/// The figures a designer tunes the economy and the difficulty by, over the matches of a bot run: podium and
/// win rates, the start level after each tenth of the run, gold and gems earned and spent; and a
/// self-contained page of charts (inline SVG, no scripts).
class BalanceReport {
  public:
    /// "balance: podium ..., wins ..., start level by tenth ..., gold earned E spent S, gems earned E spent
    /// S". What was spent is what was earned less what the purse gained; held* are the purse before the first
    /// match.
    static std::string Line(const std::vector<BalanceSample>& samples, int64_t goldBefore,
                            int64_t gemsBefore);
    /// Writes the page; false when the file cannot be written.
    static bool WriteHtml(const std::filesystem::path& file, const std::vector<BalanceSample>& samples,
                          int64_t goldBefore, int64_t gemsBefore);
    /// The league band a league is reported in: 1-4, 5-9, then tens.
    static std::string Band(int league);
};

}  // namespace Tavrin
