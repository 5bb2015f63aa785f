#include "game/scene/Launcher.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "game/frame/Utilities.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScriptRunner.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LocalAnalyticsService.h"
#include "game/state/SettingsError.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/CardPictures.h"
#include "game/ui/Gallery.h"
#include "game/ui/ModelLibrary.h"
#include "game/ui/ModelViews.h"
#include "game/ui/StatsOverlay.h"

namespace Tavrin {

int Launcher::Run(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    try {
        if (options.command == LaunchOptions::Command::Prefs) return PrintPrefs(options, out);
        return Play(options, out, err);
    } catch (const SettingsError& e) {
        err << "grumbo: " << e.what() << '\n';
    } catch (const engine::StoreError& e) {
        err << "grumbo: " << e.what() << '\n';
    }
    return 1;
}

int Launcher::PrintPrefs(const LaunchOptions& options, std::ostream& out) {
    const std::filesystem::path file = engine::KeyValueStore::DefaultFile(options.dataDir);
    // Looking must not create a profile.
    if (!std::filesystem::exists(file)) return 0;
    const auto store = engine::KeyValueStore::Open(file);
    for (const auto& [key, value] : store->All()) out << key << '=' << value << '\n';
    return 0;
}

int Launcher::Play(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.gallery) return Gallery::Run(options.frames, options.screenshot, err);
    // Everything that can be wrong with the files is found before the first frame.
    SettingsLibrary::LoadCurrent(options.settingsDir.empty() ? SettingsLibrary::DefaultFolder()
                                                             : std::filesystem::path(options.settingsDir));
    if (!options.ntpHost.empty()) Utilities::ntpHost = options.ntpHost;
    engine::Time::timeScale = options.timeScale;
    AutoplayOptions autoplay;
    autoplay.matches = options.matches;
    autoplay.league = options.league;
    if (options.hasSeed) autoplay.seed = options.seed;
    autoplay.dataDir = options.dataDir;
    autoplay.balance = options.stats && options.headless;
    if (options.autoplay && options.headless) return RunAutoplay(autoplay);
    if (!options.autoplay) {
        engine::KeyValueStore::SetCurrent(
            engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(options.dataDir)));
        AnalyticsService::SetCurrent(std::make_unique<LocalAnalyticsService>(
            engine::KeyValueStore::DefaultFolder(options.dataDir) / kAnalyticsFileName));
        if (options.hasSeed) engine::Random::Seed(options.seed);
    }

    if (options.headless) {
        engine::App app([](engine::Scene& scene) { GameScene::Build(scene); });
        if (!options.script.empty() && !ScriptRunner::AttachFile(options.script, app, {}, out, err)) return 1;
        return app.Run(options.frames);
    }
    // The GL context must exist before the renderer and the scene are made.
    engine::SdlWindow window;
    if (!window.ok()) {
        err << "grumbo: cannot open the window: " << window.error() << '\n';
        return 1;
    }
    engine::Gles3Renderer renderer;
    if (!renderer.ok()) {
        err << "grumbo: the renderer did not start (see the log)\n";
        return 1;
    }
    window.SetSurface(&renderer);
    // A machine without a sound device plays on in silence.
    engine::Audio::UseMixer();
    ModelViews::Install();
    CardPictures::Install(renderer, ModelLibrary::Instance(), engine::SpriteAtlas::Default());
    // The interface, the stats and the screenshot need the app alive: the window runs its frames.
    auto runInWindow = [&](engine::App& app) {
        window.SetApp(&app);
        app.SetBackend(&window);
        engine::Time::timeScale = options.timeScale;  // the bot's run starts from a reset clock
        const auto screenshot = [&window](const std::string& file) { return window.SaveScreenshot(file); };
        if (!options.script.empty() && !ScriptRunner::AttachFile(options.script, app, screenshot, out, err))
            return 1;
        if (options.stats) StatsOverlay::Install(app, renderer);
        const int code = app.Run(options.frames);
        if (options.stats) StatsOverlay::Report(out);
        if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) {
            err << "grumbo: cannot save the screenshot " << options.screenshot << '\n';
            return 1;
        }
        return code;
    };
    engine::UiRenderer::Install(renderer);
    if (options.autoplay) {
        // The bot plays in the window: the arena without screens, seen through the main camera.
        autoplay.addViews = [](const ArenaHeadless& h) {
            GameSceneParts parts;
            parts.arena = h.arena;
            GameScene::AddWindowViews(parts);
        };
        autoplay.run = runInWindow;
        return RunAutoplay(autoplay);
    }
    engine::App app([](engine::Scene& scene) { GameScene::AddWindowViews(GameScene::Build(scene)); });
    return runInWindow(app);
}

}  // namespace Tavrin
