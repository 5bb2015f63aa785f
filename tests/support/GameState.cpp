/*
 * Resets the game's process-wide state first, then calls the engine's own reset, and finally
 * installs a default Services. Instances are only unset here, so a test has to build those it
 * needs.
 */
#include "EngineState.h"
#include "FreshStart.h"
#include "game/arena/ArenaView.h"
#include "game/arena/CharacterManager.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/services/AdController.h"
#include "game/services/Services.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/kit/AnimationController.h"

namespace {

using namespace Tavrin;

/// The authored settings as loaded from the assets, read once a process.
const SettingsLibrary& PristineSettings() {
    // Loaded on the first call and kept for later resets; if loading throws, the next call tries
    // again.
    static const SettingsLibrary library = SettingsLibrary::Load(SettingsLibrary::DefaultFolder());
    return library;
}

}  // namespace

void ResetClassState() {
    Config::Restore({});
    Utilities::ResetNetworkTime();
    Utilities::ntpHost = Utilities::kNtpHost;
    Utilities::isInited = false;
    EventManager::Instance = nullptr;
    EventManager::ReplaceChannels();
    Gamification::Instance = nullptr;
    CharacterManager::Instance = nullptr;
    AdController::Instance = nullptr;
    AnimationController::Instance = nullptr;
    ArenaView::play = {};
    ArenaView::decorate = {};
    SettingsLibrary::SetCurrent(PristineSettings());
    Texts::Use(Texts::kDefault);
    Texts::ClearMissing();
    ResetEngineState();
    // Comes after ResetEngineState, which resets the service slots.
    Services{}.Install();
}
