#include "game/scene/Launcher.h"
#include "game/ui/world/CreatureMotions.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/frame/TextsError.h"
#include "game/frame/Utilities.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScriptRunner.h"
#include "game/services/AdNetwork.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/AnalyticsService.h"
#include "game/services/InGameReviewService.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/LocalAnalyticsService.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationService.h"
#include "game/services/Services.h"
#include "game/state/SettingsError.h"
#include "game/state/SettingsLibrary.h"
#include "game/state/SettingsLoader.h"
#include "game/ui/hud/StatsOverlay.h"
#include "game/ui/popups/StoreFailureAlert.h"
#include "game/ui/screens/EconomySimView.h"
#include "game/ui/world/CardPictures.h"
#include "game/ui/world/Gallery.h"
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/ModelViews.h"
#ifdef __EMSCRIPTEN__
#include "game/scene/web/BrowserGame.h"
#endif

namespace Tavrin {
namespace {

// How long the window shows that the profile cannot be saved, unless the player closes it first; a run with
// a frame count (a test, a recording) shows it just long enough for its last frame.
constexpr long kAlertFrames = 30 * 60;
constexpr long kCountedAlertFrames = 30;

// What every windowed run starts with: the window, its renderer (made once the GL context exists), the
// interface drawer and the card pictures; and how it ends: the frames, then the screenshot if one is named.
struct WindowRun {
    engine::SdlWindow window;
    std::optional<engine::Gles3Renderer> renderer;

    bool Open(std::ostream& err) {
        if (!window.ok()) {
            err << "grumbo: cannot open the window: " << window.error() << '\n';
            return false;
        }
        renderer.emplace();
        if (!renderer->ok()) {
            err << "grumbo: the renderer did not start (see the log)\n";
            return false;
        }
        window.SetSurface(&*renderer);
        engine::UiRenderer::Install(*renderer);
        CardPictures::Install(*renderer, ModelLibrary::Instance(), engine::SpriteAtlas::Default());
        return true;
    }
    /// The window's title follows the language of the texts.
    void NameWindow(engine::App& app) {
        app.AddFrameHook([this, shown = Texts::generation() - 1](engine::App&) mutable {
            if (shown == Texts::generation()) return;
            shown = Texts::generation();
            window.SetTitle(Texts::Get("game.title"));
        });
    }
    int Run(engine::App& app, long frames, const std::string& screenshot, std::ostream& err) {
        NameWindow(app);
        window.SetApp(&app);
        app.SetBackend(&window);
        const int code = app.Run(frames);
        if (!screenshot.empty() && !window.SaveScreenshot(screenshot)) {
            err << "grumbo: cannot save the screenshot " << screenshot << '\n';
            return 1;
        }
        return code;
    }
};

#ifdef __EMSCRIPTEN__
// The browser runs the frames once main has returned: the window, its renderer and the app live with the
// page.
int PlayInBrowser(std::ostream& err) {
    static WindowRun view;
    if (!view.Open(err)) return 1;
    engine::Audio::UseMixer();
    ModelViews::Install();
    static engine::App app([](engine::Scene& scene) { GameScene::AddWindowViews(GameScene::Build(scene)); });
    view.NameWindow(app);
    view.window.SetApp(&app);
    app.SetBackend(&view.window);
    BrowserGame::Start(app);
    return 0;
}
#endif

int RunGallery(const LaunchOptions& options, std::ostream& err) {
    WindowRun view;
    if (!view.Open(err)) return 1;
    int environment = 0;
    engine::App app([&environment](engine::Scene& scene) { Gallery::Build(scene, environment); });
    Gallery::ShowNextEnvironmentOnTap(app, environment);
    return view.Run(app, options.frames, options.screenshot, err);
}

int RunEconomySim(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.headless) {
        EconomySimView::Print(out);
        return 0;
    }
    WindowRun view;
    if (!view.Open(err)) return 1;
    engine::App app([](engine::Scene& scene) { EconomySimView::Build(scene); });
    return view.Run(app, options.frames, options.screenshot, err);
}

// The texts the settings files name by id (hints, achievement titles) are in every table.
void RequireSettingsTexts(const SettingsLibrary& library) {
    const auto& hints = library.gamification.hints;
    for (size_t i = 0; i < hints.size(); ++i)
        Texts::Require(hints[i], SettingsLoader::gamificationFileName + std::string(": hints[") +
                                     std::to_string(i) + "]");
    for (int file = 0; file < 3; ++file) {
        const auto& metas = library.gameSettingsLib[static_cast<size_t>(file)].metadata.achievementsMeta;
        for (size_t i = 0; i < metas.size(); ++i)
            Texts::Require(metas[i].title, SettingsLoader::GameSettingsFileName(file) +
                                               ": metadata.achievementsMeta[" + std::to_string(i) +
                                               "].title");
    }
}

// The services of a run on the desktop: the ads a person sees, with the remote switches of the data folder's
// remote-config file, and the review dialog; a person's game (not the bot's) opens its profile, analytics log
// and notification file in the data folder. Sound joins once the window is open.
Services DesktopServices(const LaunchOptions& options) {
    Services services;
    const AdAvailability availability = options.ads == "none"   ? AdAvailability::None
                                        : options.ads == "slow" ? AdAvailability::Slow
                                                                : AdAvailability::Ready;
    const std::filesystem::path folder = engine::KeyValueStore::DefaultFolder(options.dataDir);
    services.ads = std::make_unique<LocalAdNetwork>(
        availability, LocalAdNetwork::LoadRemoteConfig(folder / LocalAdNetwork::kRemoteConfigFile));
    services.review = std::make_unique<InGameReviewService>();
    // The headless bot's runs do not hang on the machine's network: its time server tells the device clock,
    // unless one is named.
    if (options.headless && options.autoplay && options.ntpHost.empty()) {
        auto network = std::make_unique<engine::ManualNetworkTime>();
        network->FollowClock();
        services.networkTime = std::move(network);
    }
    if (!options.autoplay) {
        services.store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(options.dataDir));
        services.analytics = std::make_unique<LocalAnalyticsService>(folder / Launcher::kAnalyticsFileName);
        services.notifications =
            std::make_unique<LocalNotificationService>(folder / LocalNotificationService::kFileName);
    }
    return services;
}

// Looking into a data folder that is something else (--data-dir /dev/null) is a mistake, not an empty
// profile.
void RefuseNonFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() != std::filesystem::file_type::not_found &&
        status.type() != std::filesystem::file_type::directory)
        throw engine::StoreError(folder.string() + " is not a folder");
}

void Install(Services& services) {
    services.Install();
#ifdef __EMSCRIPTEN__
    BrowserGame::Install();
#endif
}

}  // namespace

int Launcher::Run(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    try {
        if (options.command == LaunchOptions::Command::Prefs) return PrintPrefs(options, out, err);
        if (options.command == LaunchOptions::Command::Analytics) return PrintAnalytics(options, out, err);
        return Play(options, out, err);
    } catch (const SettingsError& e) {
        err << "grumbo: " << e.what() << '\n';
    } catch (const TextsError& e) {
        err << "grumbo: " << e.what() << '\n';
    } catch (const engine::StoreError& e) {
        err << "grumbo: " << e.what() << '\n';
    } catch (const std::filesystem::filesystem_error& e) {
        err << "grumbo: " << e.what() << '\n';
    }
    return 1;
}

int Launcher::PrintPrefs(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    const fs::path file = engine::KeyValueStore::DefaultFile(options.dataDir);
    RefuseNonFolder(file.parent_path());
    // Looking must not create a profile.
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return 0;
    if (error) throw engine::StoreError("cannot read the store " + file.string() + ": " + error.message());
    const auto store = engine::KeyValueStore::OpenForReading(file);
    for (const auto& [key, value] : store->All()) out << key << '=' << value << '\n';
    const std::string storeAside = file.filename().string() + ".damaged-";
    for (const fs::path& kept : KeptAside(file)) {
        const std::string name = kept.filename().string();
        if (name.rfind(storeAside, 0) == 0) {
            err << "grumbo: a damaged store was kept aside as " << kept.string() << '\n';
        } else {
            const size_t keyStart = file.filename().string().size() + 1;
            err << "grumbo: a stored " << name.substr(keyStart, name.find(".damaged-") - keyStart)
                << " that did not parse was kept aside as " << kept.string() << '\n';
        }
    }
    const auto& damage = store->damage();
    if (!damage) return 0;
    std::string lost;
    for (const std::string& key : damage->lost) lost += (lost.empty() ? "" : ", ") + key;
    if (damage->unnamedLosses) lost += lost.empty() ? "rows that cannot be named" : ", and unnamed rows";
    err << "grumbo: store " << file.string() << " is damaged (" << damage->reason
        << "); the game will keep it "
        << "aside and rebuild it from the " << damage->readable.size()
        << " keys above; lost: " << (lost.empty() ? "nothing" : lost) << '\n';
    return 1;
}

std::vector<std::filesystem::path> Launcher::KeptAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> kept;
    std::error_code error;
    // prefs.sqlite.damaged-STAMP for a store, prefs.sqlite.KEY.damaged-STAMP for a value.
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find(".damaged-") != std::string::npos &&
            !name.ends_with("-wal") && !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

int Launcher::PrintAnalytics(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = engine::KeyValueStore::DefaultFolder(options.dataDir);
    RefuseNonFolder(folder);
    return AnalyticsLog::Print(folder / kAnalyticsFileName, options.analyticsLast, out, err);
}

int Launcher::Play(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.assetsDir.empty()) {
        if (!engine::AssetFolder::Holds(options.assetsDir)) {
            err << "--assets-dir: " << options.assetsDir
                << " holds no game data (no settings folder)\nRun with --help for more information.\n";
            return 2;
        }
        engine::AssetFolder::SetRoot(options.assetsDir);
    }
    if (!engine::AssetFolder::Holds(engine::AssetFolder::Root())) {
        err << "grumbo: cannot find the game's data beside the binary (../share/grumbo) or in its source "
               "tree; "
               "name its folder with --assets-dir\n";
        return 1;
    }
    CreatureMotions::Register();
    // Everything that can be wrong with the files is found before the first frame: the models and the
    // arenas first, then the settings.
    ModelLibrary::Instance();
    if (options.gallery) return RunGallery(options, err);
    if (options.economySim) return RunEconomySim(options, out, err);
    SettingsLibrary::LoadCurrent(options.settingsDir.empty() ? SettingsLibrary::DefaultFolder()
                                                             : std::filesystem::path(options.settingsDir));
    Texts::LoadFolder(Texts::DefaultFolder());
    RequireSettingsTexts(SettingsLibrary::Current());
    if (!options.language.empty()) {
        if (!Texts::Has(options.language)) {
            std::string known;
            for (const std::string& language : Texts::Languages())
                known += (known.empty() ? "" : ", ") + language;
            err << "--lang: " << options.language << " has no text table (" << known
                << ")\nRun with --help for more information.\n";
            return 2;
        }
        Config::languageFlag = options.language;
    }
    if (options.league > 0) {
        size_t leagues = SIZE_MAX;
        for (const GameSettings& settings : SettingsLibrary::Current().gameSettingsLib)
            leagues = std::min(leagues, settings.progression.leagues.size());
        if (static_cast<size_t>(options.league) > leagues) {
            err << "--league: must be between 1 and " << leagues
                << "\nRun with --help for more information.\n";
            return 2;
        }
    }
    if (!options.ntpHost.empty()) Utilities::ntpHost = options.ntpHost;
    if (!options.dataDir.empty()) RefuseNonFolder(options.dataDir);
    engine::Time::timeScale = options.timeScale;
    AutoplayOptions autoplay;
    autoplay.matches = options.matches;
    autoplay.league = options.league;
    if (options.headless) autoplay.matchesPerDay = options.matchesPerDay;
    autoplay.frames = options.frames;
    if (options.hasSeed) autoplay.seed = options.seed;
    autoplay.dataDir = options.dataDir;
    autoplay.balance = options.stats && options.headless;
    autoplay.report = options.report;
    // One game a profile: a second one would overwrite the first one's progress with its own.
    std::unique_ptr<engine::FolderLock> lock;
    if (!options.autoplay || !options.dataDir.empty()) {
        const std::filesystem::path folder = engine::KeyValueStore::DefaultFolder(options.dataDir);
        lock = engine::FolderLock::TryLock(folder);
        if (!lock) {
            err << "grumbo: another Grumbo is using " << folder.string() << '\n';
            return 1;
        }
    }
    // Headless runs draw no card pictures, but their screens still ask for them by name.
    if (options.headless) CardPictures::InstallNames(engine::SpriteAtlas::Default());
    Services services = DesktopServices(options);
    if (!options.autoplay && options.hasSeed) engine::Random::Seed(options.seed);
    if (options.headless) {
        Install(services);
        if (options.autoplay) return RunAutoplay(autoplay);
        engine::App app([](engine::Scene& scene) { GameScene::Build(scene); });
        if (!options.script.empty() && !ScriptRunner::AttachFile(options.script, app, {}, out, err)) return 1;
        return app.Run(options.frames);
    }
#ifdef __EMSCRIPTEN__
    if (!options.autoplay && options.script.empty() && options.frames < 0) {
        Install(services);
        return PlayInBrowser(err);
    }
#endif
    // The window and the renderer exist before the scene is made.
    WindowRun view;
    if (!view.Open(err)) return 1;
    // A machine without a sound device plays on in silence.
    services.audio = engine::Audio::OpenMixer();
    Install(services);
    ModelViews::Install();
    // The interface, the stats and the screenshot need the app alive: the window runs its frames.
    auto runInWindow = [&](engine::App& app) {
        engine::Time::timeScale = options.timeScale;  // the bot's run starts from a reset clock
        const auto screenshot = [&view](const std::string& file) { return view.window.SaveScreenshot(file); };
        if (!options.script.empty() && !ScriptRunner::AttachFile(options.script, app, screenshot, out, err))
            return 1;
        if (options.stats) StatsOverlay::Install(app, *view.renderer);
        int code = 0;
        try {
            code = view.Run(app, options.frames, options.screenshot, err);
        } catch (const engine::StoreError& e) {
            // The game stops where the store refused; the window says so before it closes.
            err << "grumbo: " << e.what() << '\n';
            engine::App* shown = nullptr;
            engine::App alert([&](engine::Scene& scene) {
                StoreFailureAlert::Build(scene, e.what(), [&shown] { shown->Quit(1); });
            });
            shown = &alert;
            view.Run(alert, options.frames < 0 ? kAlertFrames : kCountedAlertFrames, options.screenshot, err);
            return 1;
        }
        if (options.stats) StatsOverlay::Report(out);
        return code;
    };
    if (options.autoplay) {
        // The bot plays in the window, through the same screens a person sees.
        autoplay.addViews = [](const ArenaHeadless& h) {
            if (h.game) GameScene::AddWindowViews(*h.game);
        };
        autoplay.run = runInWindow;
        return RunAutoplay(autoplay);
    }
    engine::App app([](engine::Scene& scene) { GameScene::AddWindowViews(GameScene::Build(scene)); });
    return runInWindow(app);
}

}  // namespace Tavrin
