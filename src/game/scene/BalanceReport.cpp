/*
 * Turns the recorded matches of a run into text lines and one HTML page of SVG charts. Samples
 * must come in the order they were played: spending, tenths, bands and the climb curves are read
 * off neighbouring entries or positions. Gold is stored with a power-of-1000 coefficient, so it is
 * first brought to plain units and only then summed or drawn. The page reuses the text lines, then
 * draws the whole run and, when more than one league band occurs, each band on the same bins.
 * Nothing is kept between calls; each public method works from the samples it is given.
 */
#include "game/scene/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "game/frame/Utilities.h"

namespace Tavrin {
namespace {

// A double, because a large coefficient soon exceeds 64 bits: 5 with coefficient 2 gives
// 5,000,000, and each further step multiplies by 1000.
double PlainGold(int64_t amount, int coefficient) {
    return static_cast<double>(amount) * std::pow(1000.0, coefficient);
}

// Rounds to the nearest whole number and saturates at the top. The limit lies just under 2^63
// (about 9.22e18), since llround has no defined result for a value that does not fit.
int64_t ToInt64(double value) {
    return value >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(std::llround(value));
}

// The lower bound matters as well: a ranking of 0 or less does not count as a podium.
bool IsPodium(int ranking) {
    return ranking >= 1 && ranking <= 3;
}

struct Totals {
    int podium = 0;
    int wins = 0;
    double goldEarned = 0;
    double goldSpent = 0;
    int64_t gemsEarned = 0;
    int64_t gemsSpent = 0;
};

// Walks the run with a moving purse, so the order of the samples decides what counts as spent.
// With 100 gold before, 50 earned and 30 held afterwards, 100 + 50 - 30 = 120 was spent. A purse
// that grew by more than the match paid would give a negative figure, which counts as 0 and does
// not reduce the total.
Totals Sum(const std::vector<BalanceSample>& samples, int64_t goldBefore, int64_t gemsBefore) {
    Totals t;
    double gold = static_cast<double>(goldBefore);
    int64_t gems = gemsBefore;
    for (const BalanceSample& s : samples) {
        if (IsPodium(s.record.ranking)) ++t.podium;
        if (s.record.ranking == 1) ++t.wins;
        const double earned = PlainGold(s.record.gold, s.coefficient);
        const double held = PlainGold(s.goldHeld, s.coefficient);
        t.goldEarned += earned;
        t.gemsEarned += s.record.gems;
        // Between two pay-outs the board spends; what the purse did not gain was spent.
        t.goldSpent += std::max(0.0, gold + earned - held);
        t.gemsSpent += std::max<int64_t>(0, gems + s.record.gems - s.gemsHeld);
        // The purse after this pay-out is the starting point for the next match; without this step
        // earlier spending would be counted again.
        gold = held;
        gems = s.gemsHeld;
    }
    return t;
}

// Integer division cuts the fraction off: 2 of 3 gives 66. An empty whole gives 0 and avoids
// dividing by zero.
int PercentOf(int part, size_t whole) {
    return whole ? 100 * part / static_cast<int>(whole) : 0;
}

std::string Percent(int part, size_t whole) {
    std::ostringstream text;
    text << part << '/' << whole << " (" << PercentOf(part, whole) << " %)";
    return text.str();
}

// Takes its own copy, since sorting reorders the values. An even count averages the middle two:
// 10, 20, 40, 50 gives 0.5 * (20 + 40) = 30.
float Median(std::vector<float> values) {
    if (values.empty()) return 0.f;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5f * (values[mid - 1] + values[mid]);
}

/// Start level after each tenth of the run (fewer for a run of under ten matches).
std::vector<int> LevelsByTenth(const std::vector<BalanceSample>& samples) {
    std::vector<int> levels;
    const size_t n = samples.size();
    // Starts at a value no index can take, so the first tenth is always kept.
    size_t previous = n;
    for (size_t tenth = 1; tenth <= 10 && n > 0; ++tenth) {
        // The last match of each tenth, rounded up: for 25 matches the first tenth gives (25 + 9)
        // / 10 - 1 = 2 and the tenth one gives 24, the final match. With 4 matches several tenths
        // land on the same index, and the check below leaves just 0, 1, 2 and 3.
        const size_t index = (n * tenth + 9) / 10 - 1;
        if (index == previous) continue;
        previous = index;
        levels.push_back(samples[index].record.startLevel);
    }
    return levels;
}

// Holds just the leagues that occur in the samples, in ascending order whatever order they were
// played in.
std::map<int, int> MatchesPerLeague(const std::vector<BalanceSample>& samples) {
    std::map<int, int> leagues;
    for (const BalanceSample& s : samples) ++leagues[s.league];
    return leagues;
}

// Averages over the leagues that were played, not over the range of numbers: 12 matches in leagues
// 1, 2 and 5 give 4.0.
double MeanMatchesPerLeague(const std::vector<BalanceSample>& samples) {
    const size_t leagues = MatchesPerLeague(samples).size();
    return leagues ? static_cast<double>(samples.size()) / static_cast<double>(leagues) : 0.0;
}

double MeanEvolutions(const std::vector<BalanceSample>& samples) {
    double sum = 0.0;
    for (const BalanceSample& s : samples) sum += s.record.upgrades;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

/// The bands in the order the run reached them, each with its matches.
std::vector<std::pair<std::string, std::vector<BalanceSample>>> ByBand(
    const std::vector<BalanceSample>& samples) {
    std::vector<std::pair<std::string, std::vector<BalanceSample>>> bands;
    for (const BalanceSample& s : samples) {
        const std::string band = BalanceReport::Band(s.league);
        // A linear search keeps first-reached order, which a map sorted by name would lose. A run
        // that drops back to an earlier band adds to that band's existing entry.
        auto it = std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.first == band; });
        // The iterator is taken anew from insert, because growing the vector may move its
        // elements.
        if (it == bands.end()) it = bands.insert(bands.end(), {band, {}});
        it->second.push_back(s);
    }
    return bands;
}

// --- inline SVG charts -------------------------------------------------------------------------------------

constexpr int kWidth = 480, kHeight = 220, kLeft = 52, kBottom = 28, kTop = 26;
// The area left for data: 480 - 52 - 10 = 418 wide and 220 - 28 - 26 = 166 high. The 10 is the
// right margin, written out again wherever a chart needs its right edge.
constexpr double kPlotW = kWidth - kLeft - 10, kPlotH = kHeight - kBottom - kTop;

// Covers text placed between tags. Quotes pass through unchanged, so the result does not belong
// inside a quoted attribute. Working one character at a time keeps the & of a new entity from
// being escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

std::string Number(double value) {
    std::ostringstream text;
    // Whole numbers get up to 12 digits so that 1234 is not written with an exponent; others get 3
    // significant digits, so 33.333 becomes 33.3. The stream is a fresh one because the charts
    // leave theirs in fixed notation.
    text << std::setprecision(value == std::floor(value) ? 12 : 3) << value;
    return text.str();
}

/// A chart's frame: the picture, its title, the base line and the labels of the scale, each at its height
/// (0 the base line, 1 the top).
void OpenChart(std::ostringstream& svg, const std::string& title,
               const std::vector<std::pair<double, std::string>>& scale) {
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight << "'>"
        << "<text x='" << kLeft << "' y='16' font-size='14' font-weight='bold'>" << Escape(title) << "</text>"
        << "<line x1='" << kLeft << "' y1='" << kHeight - kBottom << "' x2='" << kWidth - 10 << "' y2='"
        << kHeight - kBottom << "' stroke='#888'/>";
    for (const auto& [at, label] : scale) {
        // SVG counts y downwards, so heights are taken off the base line: 0 lands at 192, 0.5 at
        // 109 and 1 at 26. The svg element stays open for the caller to fill and close.
        const double y = kHeight - kBottom - kPlotH * at;
        svg << std::fixed << std::setprecision(1) << "<line x1='" << kLeft << "' y1='" << y << "' x2='"
            << kWidth - 10 << "' y2='" << y << "' stroke='#e4e4e4'/><text x='" << kLeft - 4 << "' y='"
            << y + 4 << "' font-size='10' text-anchor='end'>" << Escape(label) << "</text>";
    }
}

/// Bars over labelled categories; `unit` follows the top value on the scale.
std::string BarChart(const std::string& title, const std::vector<std::pair<std::string, double>>& bars,
                     const std::string& colour, double top = 0.0, const std::string& unit = "") {
    std::ostringstream svg;
    // The given top is a minimum that larger bars raise; percentages pass 100 to keep a full
    // scale. The floor of 1 on the next line prevents a division by zero when all bars are 0.
    for (const auto& bar : bars) top = std::max(top, bar.second);
    top = std::max(top, 1.0);
    OpenChart(svg, title, {{1.0, Number(top) + unit}});
    const double step = bars.empty() ? kPlotW : kPlotW / static_cast<double>(bars.size());
    // Thins the labels to at most 12: 12 bars give 23 / 12 = 1, so each is labelled, while 30 bars
    // give 41 / 12 = 3, so every third one is.
    const size_t labelEvery = std::max<size_t>(1, (bars.size() + 11) / 12);
    for (size_t i = 0; i < bars.size(); ++i) {
        const double h = kPlotH * bars[i].second / top;
        const double x = kLeft + step * static_cast<double>(i);
        // One unit is left free on either side of a bar, and the width never falls below 1, so
        // bars stay visible when there are very many. The nested title element is what browsers
        // show as a tooltip.
        svg << std::fixed << std::setprecision(1) << "<rect x='" << x + 1 << "' y='" << kHeight - kBottom - h
            << "' width='" << std::max(1.0, step - 2) << "' height='" << h << "' fill='" << colour
            << "'><title>" << Escape(bars[i].first) << ": " << Number(bars[i].second) << unit
            << "</title></rect>";
        if (i % labelEvery == 0)
            svg << "<text x='" << x + step / 2 << "' y='" << kHeight - kBottom + 14
                << "' font-size='10' text-anchor='middle'>" << Escape(bars[i].first) << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

/// A line over the matches of the run, each value already placed on the scale (0 to 1).
std::string Polyline(const std::string& title, const std::vector<double>& placed,
                     const std::vector<std::pair<double, std::string>>& scale, const std::string& colour) {
    std::ostringstream svg;
    OpenChart(svg, title, scale);
    svg << "<text x='" << kWidth - 10 << "' y='" << kHeight - 8 << "' font-size='10' text-anchor='end'>match "
        << placed.size() << "</text><polyline fill='none' stroke='" << colour
        << "' stroke-width='2' points='";
    for (size_t i = 0; i < placed.size(); ++i) {
        // Spreads the points from edge to edge: with 5 values the second is at 52 + 418 / 4 =
        // 156.5. A single value sits at the left edge, where the formula would otherwise divide by
        // zero.
        const double x =
            kLeft + (placed.size() > 1 ? kPlotW * static_cast<double>(i) / (placed.size() - 1) : 0.0);
        svg << std::fixed << std::setprecision(1) << x << ',' << kHeight - kBottom - kPlotH * placed[i]
            << ' ';
    }
    svg << "'/></svg>";
    return svg.str();
}

std::string LineChart(const std::string& title, const std::vector<double>& values, const std::string& colour,
                      double top = 0.0, const std::string& unit = "") {
    // As in the bar chart, the top only grows from the given value and is at least 1, so the
    // division below is defined and the values are fractions of it.
    for (double v : values) top = std::max(top, v);
    top = std::max(top, 1.0);
    std::vector<double> placed;
    for (double v : values) placed.push_back(v / top);
    return Polyline(title, placed, {{0.5, Number(top / 2) + unit}, {1.0, Number(top) + unit}}, colour);
}

/// Gold on a logarithmic scale from 1 up to the first of 10, 10K, 10M ... above the largest amount, a label
/// at each of those written as the header writes it.
std::string GoldChart(const std::string& title, const std::vector<double>& plainGold,
                      const std::string& colour) {
    double most = 1.0;
    for (double v : plainGold) most = std::max(most, v);
    // Finds the smallest top of the form 10^(3 * labels - 2) that is not below the largest amount.
    // For 25,000 the tries are 10, 10,000 and 10,000,000, which gives 3 labels and a scale of 7
    // decades.
    int labels = 1;
    while (std::pow(10.0, 3 * labels - 2) < most) ++labels;
    const double decades = 3.0 * labels - 2.0;
    std::vector<std::pair<double, std::string>> scale;
    // Labels stand at exponents 1, 4, 7 and so on, divided by the decades: with 7 decades at 1/7,
    // 4/7 and the very top.
    for (int k = 0; k < labels; ++k)
        scale.push_back({(3.0 * k + 1.0) / decades, BalanceReport::Amount(std::pow(10.0, 3 * k + 1))});
    std::vector<double> placed;
    // Amounts under 1 are lifted to 1, whose logarithm is 0, so an empty purse lies on the base
    // line instead of at minus infinity. On 7 decades 25,000 is placed at 4.4 / 7, about 0.63.
    for (double v : plainGold) placed.push_back(std::log10(std::max(1.0, v)) / decades);
    return Polyline(title, placed, scale, colour);
}

/// How many values fall in each bin of `width`, from 0 to `top`: every band shares the run's bins.
std::vector<std::pair<std::string, double>> Histogram(const std::vector<float>& values, float width,
                                                      float top) {
    // The index of the last bin, at least 0, so there is always a bar to count into. A top of 95
    // with width 30 gives 3, hence bins starting at 0, 30, 60 and 90.
    const int last = static_cast<int>(std::floor(std::max(0.f, top) / width));
    std::vector<std::pair<std::string, double>> bars;
    for (int bin = 0; bin <= last; ++bin) bars.push_back({Number(bin * width), 0.0});
    for (float v : values) {
        // Values outside the range are counted in the first or last bin rather than dropped, which
        // also keeps the index within the bars.
        const int bin = std::min(last, static_cast<int>(std::floor(std::max(0.f, v) / width)));
        bars[static_cast<size_t>(bin)].second += 1.0;
    }
    return bars;
}

/// The bins of the whole run, shared by its league bands.
struct Bins {
    float length = 0.f, evolution = 0.f;
    int rank = 1, upgrades = 0;
};

// The starting values of Bins act as a lower limit, so an empty run still yields one rank and one
// upgrade bar, and a negative first evolution changes nothing.
Bins RunBins(const std::vector<BalanceSample>& samples) {
    Bins b;
    for (const BalanceSample& s : samples) {
        b.length = std::max(b.length, s.record.gameTime);
        b.evolution = std::max(b.evolution, s.record.firstEvolution);
        b.rank = std::max(b.rank, s.record.ranking);
        b.upgrades = std::max(b.upgrades, s.record.upgrades);
    }
    return b;
}

// Draws the four distributions of one set of matches. The bins come from the caller, so that a
// band's charts have the same bars as the whole run's and can be compared side by side.
void Charts(std::ostream& html, const std::vector<BalanceSample>& samples, const Bins& bins) {
    std::vector<float> lengths, evolutions, upgrades;
    std::vector<std::pair<std::string, double>> rankBars, upgradeBars;
    for (int rank = 1; rank <= bins.rank; ++rank) rankBars.push_back({std::to_string(rank), 0.0});
    for (int count = 0; count <= bins.upgrades; ++count) upgradeBars.push_back({std::to_string(count), 0.0});
    for (const BalanceSample& s : samples) {
        lengths.push_back(s.record.gameTime);
        // A negative time is left out here; the histogram would otherwise count it in its first
        // bin as a very early evolution.
        if (s.record.firstEvolution >= 0.f) evolutions.push_back(s.record.firstEvolution);
        // A ranking below 1 has no bar and is skipped, whereas the upgrade count below is clamped,
        // so there each match is counted.
        if (s.record.ranking >= 1 && s.record.ranking <= bins.rank)
            rankBars[static_cast<size_t>(s.record.ranking - 1)].second += 1.0;
        upgradeBars[static_cast<size_t>(std::clamp(s.record.upgrades, 0, bins.upgrades))].second += 1.0;
    }
    html << BarChart("Match length (s)", Histogram(lengths, 30.f, bins.length), "#4a90d9")
         << BarChart("Rank", rankBars, "#e0a020")
         << BarChart("First evolution (s)", Histogram(evolutions, 2.f, bins.evolution), "#50b060")
         << BarChart("Evolutions per match", upgradeBars, "#2aa198");
}

// Curves follow the order of the matches, bars group them by league or band. The two windowed
// curves keep running sums, adding the newest match and removing the one that falls out.
void ClimbCharts(std::ostream& html, const std::vector<BalanceSample>& samples) {
    constexpr size_t kWindow = 20;
    std::vector<double> levels, gold, podium, growth;
    int inWindow = 0, upgradesInWindow = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const BalanceSample& s = samples[i];
        levels.push_back(s.record.startLevel);
        gold.push_back(PlainGold(s.goldHeld, s.coefficient));
        inWindow += IsPodium(s.record.ranking);
        upgradesInWindow += s.record.upgrades;
        // At index 20 the match at index 0 leaves, so the sums cover indices 1 to 20, exactly 20
        // matches.
        if (i >= kWindow) {
            inWindow -= IsPodium(samples[i - kWindow].record.ranking);
            upgradesInWindow -= samples[i - kWindow].record.upgrades;
        }
        // Early on the window is only as long as the run so far: 3 podiums in the first 5 matches
        // read as 60 %, not as 3 of 20.
        const auto window = static_cast<double>(std::min(i + 1, kWindow));
        podium.push_back(100.0 * inWindow / window);
        growth.push_back(upgradesInWindow / window);
    }
    std::map<int, std::pair<int, int>> leagues;  // league: podiums, matches
    for (const BalanceSample& s : samples) {
        leagues[s.league].first += IsPodium(s.record.ranking);
        ++leagues[s.league].second;
    }
    std::vector<std::pair<std::string, double>> podiumBars, matchBars;
    for (const auto& [league, counts] : leagues) {
        // The divisor is at least 1, because a league has an entry only once a match was counted
        // for it.
        podiumBars.push_back({std::to_string(league), 100.0 * counts.first / counts.second});
        matchBars.push_back({std::to_string(league), static_cast<double>(counts.second)});
    }
    // A band easier than the one before it shows as a step up here.
    std::vector<std::pair<std::string, double>> bandBars;
    for (const auto& [band, matches] : ByBand(samples)) {
        int podiums = 0;
        for (const BalanceSample& s : matches) podiums += IsPodium(s.record.ranking);
        // Keeps what follows the first space, so "leagues 11-20" is labelled "11-20". This relies
        // on the wording that Band produces.
        bandBars.push_back({band.substr(band.find(' ') + 1), 100.0 * podiums / matches.size()});
    }
    html << LineChart("Start level over the run", levels, "#a040c0")
         << GoldChart("Gold held over the run", gold, "#d0a000")
         << LineChart("Podium over the last 20 matches", podium, "#e0a020", 100.0, " %")
         << LineChart("Evolutions per match over the last 20 matches", growth, "#2aa198")
         << BarChart("Podium per league", podiumBars, "#e0a020", 100.0, " %")
         << BarChart("Podium per league band", bandBars, "#e0a020", 100.0, " %")
         << BarChart("Matches per league", matchBars, "#4a90d9");
}

}  // namespace

std::string BalanceReport::Band(int league) {
    // Integer division finds the ten: league 17 gives 16 / 10 * 10 + 1 = 11, while league 10 still
    // gives 1. Leagues below 1 are treated as league 1.
    const int from = (std::max(league, 1) - 1) / 10 * 10 + 1;
    return "leagues " + std::to_string(from) + "-" + std::to_string(from + 9);
}

std::string BalanceReport::Amount(double plainGold) {
    int coefficient = 0;
    // The header's numbers are 64-bit: a larger unit keeps the amount within them.
    while (plainGold >= 1e15) {
        // Each division by 1000 is matched by one coefficient step, so the value is unchanged:
        // 2.5e16 becomes 2.5e13 with coefficient 1. The cast afterwards drops any fraction.
        plainGold /= 1000.0;
        ++coefficient;
    }
    return Utilities::ShortenNumberToThousands(static_cast<int64_t>(plainGold), coefficient);
}

std::string BalanceReport::Line(const std::vector<BalanceSample>& samples, int64_t goldBefore,
                                int64_t gemsBefore) {
    const Totals t = Sum(samples, goldBefore, gemsBefore);
    std::ostringstream line;
    line << "balance: podium " << Percent(t.podium, samples.size()) << ", wins "
         << Percent(t.wins, samples.size()) << ", start level by tenth";
    for (int level : LevelsByTenth(samples)) line << ' ' << level;
    // Gold goes through ToInt64 so that it prints as a whole number; a large double would be
    // written with an exponent.
    line << ", gold earned " << ToInt64(t.goldEarned) << " spent " << ToInt64(t.goldSpent) << ", gems earned "
         << t.gemsEarned << " spent " << t.gemsSpent;
    return line.str();
}

std::string BalanceReport::ClimbLine(const std::vector<BalanceSample>& samples) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "balance: matches per league";
    for (const auto& [league, count] : MatchesPerLeague(samples)) line << ' ' << league << ':' << count;
    line << ", mean " << MeanMatchesPerLeague(samples) << "; evolutions per match";
    // Counts matches by their number of evolutions. The map prints in ascending order and leaves
    // out numbers that did not occur.
    std::map<int, int> upgrades;
    for (const BalanceSample& s : samples) ++upgrades[s.record.upgrades];
    for (const auto& [count, matches] : upgrades) line << ' ' << count << ':' << matches;
    line << ", mean " << MeanEvolutions(samples);
    return line.str();
}

// Returns one line for each entry of ByBand, in the same order. WriteHtml pairs the two lists by
// index, so both must keep the same grouping.
std::vector<std::string> BalanceReport::BandLines(const std::vector<BalanceSample>& samples) {
    std::vector<std::string> lines;
    for (const auto& [band, matches] : ByBand(samples)) {
        int podium = 0, wins = 0, early = 0;
        std::vector<float> lengths;
        for (const BalanceSample& s : matches) {
            podium += IsPodium(s.record.ranking);
            wins += s.record.ranking == 1;
            // The lower bound is needed because a negative time would otherwise pass as being
            // within 20 s.
            early += s.record.firstEvolution >= 0.f && s.record.firstEvolution <= 20.f;
            lengths.push_back(s.record.gameTime);
        }
        std::ostringstream line;
        line << std::fixed << std::setprecision(1) << "balance: " << band << ": " << matches.size()
             << " matches, podium " << Percent(podium, matches.size()) << ", wins "
             << Percent(wins, matches.size()) << ", median length " << Median(lengths)
             << " s, evolutions per match " << MeanEvolutions(matches) << ", first evolution within 20 s "
             << Percent(early, matches.size()) << ", matches per league " << MeanMatchesPerLeague(matches);
        lines.push_back(line.str());
    }
    return lines;
}

std::string BalanceReport::HeldLine(const std::vector<BalanceSample>& samples) {
    std::ostringstream line;
    line << "balance: held";
    const char* separator = " at match ";
    for (const size_t match : {50u, 100u, 200u, 300u}) {
        // The marks ascend, so the first one out of reach ends the list: 120 matches report 50 and
        // 100, and fewer than 50 leave just the opening words.
        if (samples.size() < match) break;
        const BalanceSample& s = samples[match - 1];
        line << separator << match << " gold " << Amount(PlainGold(s.goldHeld, s.coefficient)) << " gems "
             << s.gemsHeld;
        separator = "; at match ";
    }
    return line.str();
}

// Replaces an existing file. The folder must already exist, since opening a stream does not create
// one; a failed open returns false before anything is computed.
bool BalanceReport::WriteHtml(const std::filesystem::path& file, const std::vector<BalanceSample>& samples,
                              int64_t goldBefore, int64_t gemsBefore) {
    std::ofstream html(file, std::ios::trunc);
    if (!html) return false;
    const Totals t = Sum(samples, goldBefore, gemsBefore);
    html << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Grumbo balance</title><style>"
            "body{font-family:sans-serif;margin:24px;color:#222}svg{margin:6px;background:#fafafa;"
            "border:1px solid #ddd}h2{margin-top:28px}</style></head><body><h1>Grumbo balance: "
         << samples.size() << " matches</h1><p>podium " << Percent(t.podium, samples.size()) << ", wins "
         << Percent(t.wins, samples.size()) << "; gold earned " << Escape(Amount(t.goldEarned)) << ", spent "
         << Escape(Amount(t.goldSpent)) << "; gems earned " << t.gemsEarned << ", spent " << t.gemsSpent
         << "</p><p>" << Escape(HeldLine(samples)) << "</p><p>" << Escape(ClimbLine(samples)) << "</p>";
    // Taken from the whole run before any band is drawn, so the bins also cover each band's
    // values.
    const Bins bins = RunBins(samples);
    Charts(html, samples, bins);
    ClimbCharts(html, samples);
    const auto bands = ByBand(samples);
    const std::vector<std::string> bandLines = BandLines(samples);
    // With a single band the section would only repeat the charts above.
    if (bands.size() > 1)
        for (size_t i = 0; i < bands.size(); ++i) {
            html << "<h2>" << Escape(bands[i].first) << ": " << bands[i].second.size() << " matches</h2><p>"
                 << Escape(bandLines[i]) << "</p>";
            Charts(html, bands[i].second, bins);
        }
    html << "</body></html>\n";
    // Flushes before testing the stream, so that a write error still waiting in the buffer, such
    // as a full disk, is reported as false.
    return static_cast<bool>(html.flush());
}

}  // namespace Tavrin
