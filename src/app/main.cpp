/*
 * Turns the command line into one LaunchOptions and hands it to the launcher, whose result is the
 * exit code. Options are bound to fields, which the parser fills after checking each value alone.
 * Rules that join several options are tested right after parsing, inside the same try block, so
 * that breaking one is reported just like a parse error. Asking for help ends the program
 * normally, while a mistake prints the usage to the error stream and returns 2.
 */
#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/platform/NtpClient.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/Launcher.h"

namespace {
constexpr long kMaxCount = Tavrin::LaunchOptions::kMaxCount;

// An empty value is a mistake on the command line: --data-dir "" must not fall back to the real profile.
void RefuseEmptyValues(CLI::App& app) {
    // A validator answers with an error text, and an empty answer means the value is accepted. The
    // value itself is left unchanged.
    const CLI::Validator notEmpty(
        [](const std::string& value) { return value.empty() ? std::string("must not be empty") : ""; }, "",
        "NOT_EMPTY");
    // Flags have a type size of 0, as they take no value, and are passed over.
    for (CLI::Option* option : app.get_options())
        if (option->get_type_size() != 0) option->transform(notEmpty);  // first, before any range
    // The empty filter selects all subcommands. The overload without an argument lists just those
    // already parsed, which before parsing is none, and their own options would go unchecked.
    for (CLI::App* sub : app.get_subcommands({})) RefuseEmptyValues(*sub);
}
}  // namespace

int main(int argc, char** argv) {
    Tavrin::LaunchOptions options;
    CLI::App cli{"Grumbo: a 3D arena game"};
    cli.add_flag("--headless", options.headless, "run without a window");
    // The check refuses negative numbers, so a negative count later on can only be the value the
    // field started with, meaning the option was not given.
    cli.add_option("--frames", options.frames, "stop after this many frames (0 or more)")
        ->check(CLI::Range(0L, kMaxCount));
    cli.add_option("--data-dir", options.dataDir, "folder of the stored profile");
    cli.add_option("--assets-dir", options.assetsDir, "folder of the game's data");
    cli.add_option("--settings-dir", options.settingsDir, "folder of the settings files");
    cli.add_option("--lang", options.language, "language of the texts: zh or en (default: the locale's)");
    CLI::Option* seed = cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--ntp-host", options.ntpHost, "network time server, HOST or HOST:PORT")
        ->check(CLI::Validator(
            [](const std::string& server) {
                // The split serves here only as a test: host and port are dropped, and the option
                // keeps the text as typed.
                std::string host;
                uint16_t port = 0;
                return engine::NtpClient::SplitServer(server, engine::NtpClient::kPort, host, port)
                           ? std::string()
                           : "expected HOST or HOST:PORT with a port from 1 to 65535";
            },
            "HOST[:PORT]", "SERVER"));
    // The range is tested after parsing because CLI::Range includes both its ends and would let 0
    // through. That later test is written as a negated "in range", so nan, which fails every
    // comparison, is refused too.
    cli.add_option("--time-scale", options.timeScale, "game speed, above 0 and at most 100");
    cli.add_flag("--autoplay", options.autoplay,
                 "a bot plays whole matches (headless: network time from the device clock unless --ntp-host "
                 "names a server)");
    cli.add_option("--matches", options.matches, "matches the bot plays (1 or more)")
        ->check(CLI::Range(1L, kMaxCount));
    cli.add_option("--league", options.league, "league the bot plays in (1 or more)")
        ->check(CLI::PositiveNumber);
    cli.add_option(
           "--matches-per-day", options.matchesPerDay,
           "with --headless --autoplay: the device clock moves on a day after this many matches (0 keeps "
           "the clock; default 10)")
        ->check(CLI::Range(0L, kMaxCount));
    cli.add_option("--screenshot", options.screenshot, "save the last window frame as a PNG (with --frames)");
    cli.add_flag("--gallery", options.gallery, "show every model side by side (development view)");
    cli.add_flag("--economy-sim", options.economySim,
                 "the card economy simulator (development view); printed level by level with --headless");
    cli.add_option("--script", options.script, "play an automation script, one command a line");
    cli.add_flag("--stats", options.stats,
                 "show draw calls, triangles and frame times; print a summary (headless bot: match figures)");
    cli.add_option("--report", options.report,
                   "with --headless --autoplay: write a page of the run's charts (HTML)");
    cli.add_option("--ads", options.ads, "ads on the desktop: ready (default), none, or slow to load")
        ->check(CLI::IsMember({"ready", "none", "slow"}));
    CLI::App* prefs = cli.add_subcommand("prefs", "print the stored profile, key=value, sorted by key");
    // Bound to the same field as the main option, so the folder may be given before or after the
    // subcommand's name.
    prefs->add_option("--data-dir", options.dataDir, "folder of the stored profile");
    CLI::App* analytics = cli.add_subcommand(
        "analytics", "print how often each analytics event was sent, then the last events");
    analytics->add_option("--data-dir", options.dataDir, "folder of the analytics log");
    analytics
        ->add_option("--last", options.analyticsLast, "how many of the newest events to print (0 or more)")
        ->check(CLI::NonNegativeNumber);
    // Has to follow the last add_option and add_subcommand, since it visits only what is
    // registered by then, and to come before the parse that runs the validators.
    RefuseEmptyValues(cli);
    try {
        cli.parse(argc, argv);
        // Far beyond 100 a frame would run more physics steps than a frame can hold.
        if (!(options.timeScale > 0.0f && options.timeScale <= 100.0f))
            throw CLI::ValidationError("--time-scale", "must be above 0 and at most 100");
        if (options.stats && options.headless && !options.autoplay)
            throw CLI::ValidationError("--stats", "needs the window, or --autoplay");
        if (cli.count("--report") > 0 && (!options.headless || !options.autoplay || options.report.empty()))
            throw CLI::ValidationError("--report", "needs --headless --autoplay and a file name");
        if (options.gallery && options.headless) throw CLI::ValidationError("--gallery", "needs the window");
        if (options.economySim && (options.gallery || options.autoplay || !options.script.empty()))
            throw CLI::ValidationError("--economy-sim",
                                       "runs on its own (no --gallery, --autoplay or --script)");
        if (!options.script.empty() && options.autoplay)
            throw CLI::ValidationError("--script", "cannot run with --autoplay");
        // The picture is of the last frame, so the run needs an end: a frame count still below 0
        // means none was given.
        if (!options.screenshot.empty() && (options.headless || options.frames < 0))
            throw CLI::ValidationError("--screenshot", "needs the window and --frames");
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first, or --help would return
        // 2 as if it were a mistake. Here exit prints the help and gives 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; the library's own code for the kind of error is
        // dropped in favour of 2 for all of them.
        cli.exit(e);
        std::cerr << cli.help();
        return 2;
    }
    // Asks whether the option was given, not what it holds, so that --seed 0 counts as a seed as
    // well.
    options.hasSeed = seed->count() > 0;
#ifdef SIGXFSZ
    // Past a file-size limit a write then fails with EFBIG, which the store reports in its one line, instead
    // of the signal ending the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // With no subcommand the command keeps its default. If both are named, the second assignment
    // wins and analytics runs.
    if (prefs->parsed()) options.command = Tavrin::LaunchOptions::Command::Prefs;
    if (analytics->parsed()) options.command = Tavrin::LaunchOptions::Command::Analytics;
    return Tavrin::Launcher::Run(options, std::cout, std::cerr);
}
