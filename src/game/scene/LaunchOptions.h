#pragma once

#include <cstdint>
#include <string>

namespace Tavrin {

/// What the command line asked for.
struct LaunchOptions {
    enum class Command { Play, Prefs, Analytics };
    /// Counts and seconds, of the command line and of scripts alike, share one range: far enough for any real
    /// run, and a number that does not fit is refused rather than read as "for ever".
    static constexpr long kMaxCount = 1000000000;

    Command command = Command::Play;
    bool headless = false;
    /// Frames to run; negative runs until the game quits.
    long frames = -1;
    /// Folder of the store and the analytics log; empty for the user's data folder.
    std::string dataDir;
    /// Folder of the game's data (settings, models, sounds, pictures); empty to find it beside the binary.
    std::string assetsDir;
    /// Folder of the authored settings files; empty for the game's own.
    std::string settingsDir;
    /// Language of the texts ("zh", "en"); empty lets the stored choice or the locale decide.
    std::string language;
    /// Seed of the game's random generator.
    uint32_t seed = 0;
    bool hasSeed = false;
    /// Network time server; empty keeps the game's default.
    std::string ntpHost;
    float timeScale = 1.0f;
    /// A bot plays whole matches, headless or in the window.
    bool autoplay = false;
    int matches = 1;
    /// League the bot plays in; 0 keeps the stored one.
    int league = 0;
    /// With the headless bot: a day passes on the device clock after this many matches; 0 keeps the clock.
    int matchesPerDay = 10;
    /// PNG to save the last window frame to; empty for none.
    std::string screenshot;
    /// Shows every model side by side instead of the game (development view).
    bool gallery = false;
    /// The economy simulator's developer screen; printed instead with headless.
    bool economySim = false;
    /// Automation script played in frame time; empty for none.
    std::string script;
    /// With the headless bot: a page of charts of the run's figures.
    std::string report;
    /// How the desktop ad network answers: "ready", "none" or "slow".
    std::string ads = "ready";
    /// Events `grumbo analytics` lists after the counts.
    int analyticsLast = 10;
    /// Shows draw calls, triangles and frame times on screen and prints a summary at the end (window only).
    bool stats = false;
};

}  // namespace Tavrin
