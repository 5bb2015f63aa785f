/*
 * Folds the samples of a run into totals and text, then sets that same text above charts drawn as
 * SVG strings. Line joins what Sum and LevelsByTenth return; WriteHtml calls Line, draws the whole
 * run through Charts and two line charts, and calls Charts again per league band when the run
 * crossed bands. The helpers keep no state between calls. Samples must come in the order played,
 * since spending is worked out from one purse to the next and the line charts use a sample's
 * position as its match.
 */
#include "game/scene/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

namespace Tavrin {
namespace {

struct Totals {
    int podium = 0;
    int wins = 0;
    int64_t goldEarned = 0;
    int64_t goldSpent = 0;
    int64_t gemsEarned = 0;
    int64_t gemsSpent = 0;
};

// Walks the purse from match to match, starting at the amounts held before the first. With 100
// gold before, 50 earned and 30 held after the pay-out, 120 was spent in between. Spending after
// the last sample's pay-out is not counted.
Totals Sum(const std::vector<BalanceSample>& samples, int64_t goldBefore, int64_t gemsBefore) {
    Totals t;
    int64_t gold = goldBefore, gems = gemsBefore;
    for (const BalanceSample& s : samples) {
        if (s.record.ranking >= 1 && s.record.ranking <= 3) ++t.podium;
        if (s.record.ranking == 1) ++t.wins;
        t.goldEarned += s.record.gold;
        t.gemsEarned += s.record.gems;
        // Between two pay-outs the board spends; what the purse did not gain was spent.
        t.goldSpent += std::max<int64_t>(0, gold + s.record.gold - s.goldHeld);
        // The clamp keeps a purse that grew by more than the recorded earnings from lowering the
        // total spent.
        t.gemsSpent += std::max<int64_t>(0, gems + s.record.gems - s.gemsHeld);
        gold = s.goldHeld;
        gems = s.gemsHeld;
    }
    return t;
}

// Integer division drops the fraction, so 2 of 3 gives "2/3 (66 %)"; an empty run gives 0 %
// instead of dividing by zero.
std::string Percent(int part, size_t whole) {
    std::ostringstream text;
    text << part << '/' << whole << " (" << (whole ? 100 * part / static_cast<int>(whole) : 0) << " %)";
    return text.str();
}

/// Start level after each tenth of the run (fewer for a run of under ten matches).
std::vector<int> LevelsByTenth(const std::vector<BalanceSample>& samples) {
    std::vector<int> levels;
    const size_t n = samples.size();
    // No index reaches n, so this start value lets the first tenth through the duplicate check.
    size_t previous = n;
    for (size_t tenth = 1; tenth <= 10 && n > 0; ++tenth) {
        // Rounds the tenth up to a whole match, then makes it an index: 25 matches give 2, 4, 7
        // and so on up to 24. With 3 matches several tenths share an index, and only 0, 1 and 2
        // are kept.
        const size_t index = (n * tenth + 9) / 10 - 1;
        if (index == previous) continue;
        previous = index;
        levels.push_back(samples[index].record.startLevel);
    }
    return levels;
}

// --- inline SVG charts -------------------------------------------------------------------------------------

constexpr int kWidth = 480, kHeight = 220, kLeft = 44, kBottom = 28, kTop = 26;

// Quotes pass through unchanged, so the result belongs between tags and not inside the
// single-quoted attributes.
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

/// A chart's frame: the picture, its title, the base line and the top value on the scale.
void OpenChart(std::ostringstream& svg, const std::string& title, double top) {
    // The svg element stays open for the caller to fill and close. The callers switch the stream
    // to fixed notation only afterwards, so a top of 12 prints as 12 and not 12.0.
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight << "'>"
        << "<text x='" << kLeft << "' y='16' font-size='14' font-weight='bold'>" << Escape(title) << "</text>"
        << "<line x1='" << kLeft << "' y1='" << kHeight - kBottom << "' x2='" << kWidth - 10 << "' y2='"
        << kHeight - kBottom << "' stroke='#888'/>"
        << "<text x='" << kLeft - 6 << "' y='" << kTop + 10 << "' font-size='11' text-anchor='end'>" << top
        << "</text>";
}

/// Bars over labelled categories.
std::string BarChart(const std::string& title, const std::vector<std::pair<std::string, double>>& bars,
                     const std::string& colour) {
    std::ostringstream svg;
    // Starting at 1 keeps the division by top valid when there are no bars or all are zero.
    double top = 1.0;
    for (const auto& bar : bars) top = std::max(top, bar.second);
    const double plotW = kWidth - kLeft - 10, plotH = kHeight - kBottom - kTop;
    OpenChart(svg, title, top);
    const double step = bars.empty() ? plotW : plotW / static_cast<double>(bars.size());
    // Up to 23 bars each get a label; 30 bars give 2, so every second one is labelled and the text
    // does not crowd.
    const size_t labelEvery = std::max<size_t>(1, bars.size() / 12);
    for (size_t i = 0; i < bars.size(); ++i) {
        // SVG y grows downwards, so a bar starts at the base line less its height. The tallest is
        // 166 high and starts at y 26, which is kTop.
        const double h = plotH * bars[i].second / top;
        const double x = kLeft + step * static_cast<double>(i);
        svg << std::fixed << std::setprecision(1) << "<rect x='" << x + 1 << "' y='" << kHeight - kBottom - h
            << "' width='" << std::max(1.0, step - 2) << "' height='" << h << "' fill='" << colour
            << "'><title>" << Escape(bars[i].first) << ": " << bars[i].second << "</title></rect>";
        if (i % labelEvery == 0)
            svg << "<text x='" << x + step / 2 << "' y='" << kHeight - kBottom + 14
                << "' font-size='10' text-anchor='middle'>" << Escape(bars[i].first) << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

/// A line over the matches of the run.
std::string LineChart(const std::string& title, const std::vector<double>& values,
                      const std::string& colour) {
    std::ostringstream svg;
    double top = 1.0;
    for (double v : values) top = std::max(top, v);
    const double plotW = kWidth - kLeft - 10, plotH = kHeight - kBottom - kTop;
    OpenChart(svg, title, top);
    svg << "<text x='" << kWidth - 10 << "' y='" << kHeight - 8 << "' font-size='10' text-anchor='end'>match "
        << values.size() << "</text><polyline fill='none' stroke='" << colour
        << "' stroke-width='2' points='";
    for (size_t i = 0; i < values.size(); ++i) {
        // The first match sits on the left edge and the last on the right end of the base line. A
        // single value stays at the left, as dividing by size minus one would divide by zero.
        const double x =
            kLeft + (values.size() > 1 ? plotW * static_cast<double>(i) / (values.size() - 1) : 0.0);
        svg << std::fixed << std::setprecision(1) << x << ',' << kHeight - kBottom - plotH * values[i] / top
            << ' ';
    }
    svg << "'/></svg>";
    return svg.str();
}

/// How many values fall in each bin of `width`, from 0 to the largest value.
std::vector<std::pair<std::string, double>> Histogram(const std::vector<float>& values, float width) {
    std::map<int, double> bins;
    int last = 0;
    for (float v : values) {
        // Negative values count in the first bin. With a width of 30, a value of 95 falls in bin
        // 3, whose bar is labelled 90; width must be above zero.
        const int bin = static_cast<int>(std::floor(std::max(0.f, v) / width));
        bins[bin] += 1.0;
        last = std::max(last, bin);
    }
    std::vector<std::pair<std::string, double>> bars;
    // Bins without values still get a zero bar, so the axis has no gaps. Without the empty check,
    // no values would give one bar at 0, because last starts at 0.
    for (int bin = 0; bin <= last && !values.empty(); ++bin)
        bars.push_back({std::to_string(static_cast<int>(bin * width)), bins.count(bin) ? bins[bin] : 0.0});
    return bars;
}

void Charts(std::ostream& html, const std::vector<BalanceSample>& samples) {
    std::vector<float> lengths, evolutions;
    std::map<int, double> ranks;
    for (const BalanceSample& s : samples) {
        lengths.push_back(s.record.gameTime);
        // A negative time is left out of the evolution chart, so that chart can hold fewer matches
        // than the others.
        if (s.record.firstEvolution >= 0.f) evolutions.push_back(s.record.firstEvolution);
        ranks[s.record.ranking] += 1.0;
    }
    std::vector<std::pair<std::string, double>> rankBars;
    const int lowest = ranks.empty() ? 0 : ranks.rbegin()->first;
    // Places nobody finished in are drawn as zero, since the map lookup adds them. The last place
    // is read before the loop, and a ranking below 1 gets no bar.
    for (int rank = 1; rank <= lowest; ++rank) rankBars.push_back({std::to_string(rank), ranks[rank]});
    html << BarChart("Match length (s)", Histogram(lengths, 30.f), "#4a90d9")
         << BarChart("Rank", rankBars, "#e0a020")
         << BarChart("First evolution (s)", Histogram(evolutions, 2.f), "#50b060");
}

}  // namespace

// From 10 up, integer division finds the start of the ten: 27 gives "leagues 20-29".
std::string BalanceReport::Band(int league) {
    if (league < 5) return "leagues 1-4";
    if (league < 10) return "leagues 5-9";
    const int from = league / 10 * 10;
    return "leagues " + std::to_string(from) + "-" + std::to_string(from + 9);
}

std::string BalanceReport::Line(const std::vector<BalanceSample>& samples, int64_t goldBefore,
                                int64_t gemsBefore) {
    const Totals t = Sum(samples, goldBefore, gemsBefore);
    std::ostringstream line;
    line << "balance: podium " << Percent(t.podium, samples.size()) << ", wins "
         << Percent(t.wins, samples.size()) << ", start level by tenth";
    for (int level : LevelsByTenth(samples)) line << ' ' << level;
    line << ", gold earned " << t.goldEarned << " spent " << t.goldSpent << ", gems earned " << t.gemsEarned
         << " spent " << t.gemsSpent;
    return line.str();
}

bool BalanceReport::WriteHtml(const std::filesystem::path& file, const std::vector<BalanceSample>& samples,
                              int64_t goldBefore, int64_t gemsBefore) {
    std::ofstream html(file, std::ios::trunc);
    if (!html) return false;
    html << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Grumbo balance</title><style>"
            "body{font-family:sans-serif;margin:24px;color:#222}svg{margin:6px;background:#fafafa;"
            "border:1px solid #ddd}h2{margin-top:28px}</style></head><body><h1>Grumbo balance: "
         << samples.size() << " matches</h1><p>" << Escape(Line(samples, goldBefore, gemsBefore)) << "</p>";
    Charts(html, samples);
    std::vector<double> levels, gold;
    for (const BalanceSample& s : samples) {
        levels.push_back(s.record.startLevel);
        gold.push_back(static_cast<double>(s.goldHeld));
    }
    html << LineChart("Start level over the run", levels, "#a040c0")
         << LineChart("Gold held over the run", gold, "#d0a000");
    std::map<std::string, std::vector<BalanceSample>> bands;
    // The map sorts its keys as text, putting "leagues 10-19" before "leagues 5-9", so this list
    // keeps the bands in the order the run reached them.
    std::vector<std::string> order;
    for (const BalanceSample& s : samples) {
        const std::string band = Band(s.league);
        if (!bands.count(band)) order.push_back(band);
        bands[band].push_back(s);
    }
    // With a single band, its charts would only repeat those of the whole run.
    if (bands.size() > 1)
        for (const std::string& band : order) {
            html << "<h2>" << Escape(band) << ": " << bands[band].size() << " matches</h2>";
            Charts(html, bands[band]);
        }
    html << "</body></html>\n";
    // Flushing first brings out write errors still hidden in the buffer, so the result covers the
    // whole page and not just the opening of the file.
    return static_cast<bool>(html.flush());
}

}  // namespace Tavrin
