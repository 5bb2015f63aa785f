#include <CLI/CLI.hpp>

#include "engine/platform/App.h"

int main(int argc, char** argv) {
    CLI::App cli{"Grumbo"};
    bool headless = false;
    long frames = -1;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--frames", frames, "stop after this many frames");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    engine::App app([](engine::Scene&) {});
    return app.Run(frames < 0 ? 1 : frames);
}
