/*
 * Carries the shared life of the pop-ups: Show activates the object and runs the opening step,
 * Hide runs the closing step and deactivates it, and both call the hooks of the derived class.
 * Button taps pass through one handler that tries the derived class first and then matches object
 * names. The Start pop-up adds a chain of its own: countdown, fade to black, then the event that
 * starts the match. That chain advances through the fader's animation events.
 */
#include "game/ui/popups/PopUp.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/AnimationEventSender.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"

namespace Tavrin {

namespace {

// Both overloads ignore null, so a pop-up may leave out parts it does not use.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

}  // namespace

bool PopUp::isShown() const {
    return gameObject().activeInHierarchy();
}

void PopUp::Show() {
    gameObject().SetActive(true);
    OpeningStep();
}

// The closing step comes first, so OnClosing still finds the object active.
void PopUp::Hide() {
    ClosingStep();
    gameObject().SetActive(false);
}

// Call it once, after the buttons are built: later buttons are missed, and a second call would
// make each tap count twice. The true argument takes in inactive buttons as well.
void PopUp::BindButtons() {
    std::vector<engine::Button*> buttons;
    gameObject().GetComponentsInChildren<engine::Button>(buttons, true);
    for (engine::Button* b : buttons)
        b->AddListener([this](engine::Button& sender) { ButtonHandler(sender); });
}

void PopUp::BuildFader(engine::Scene& scene, float seconds) {
    engine::Image& image = engine::Widgets::CreateImage(
        scene, "Fader", &transform(), {.rect = engine::RectDef::Stretch(), .color = {0.f, 0.f, 0.f, 1.f}});
    auto& group = image.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0.f;
    auto& animation = image.gameObject().AddComponent<engine::AnimationPlayer>();
    animation.target = &group;
    // The alpha goes 0, 1, 0, and DidFadeIn sits on the middle key, where the screen is fully
    // black; that lets AnimationEvent remove the content unseen.
    animation.clips.push_back({kFadeClip,
                               seconds,
                               false,
                               {},
                               {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}},
                               {{0.5f, "DidFadeIn"}, {1.f, "DidFadeOut"}}});
    image.gameObject().AddComponent<AnimationEventSender>().handler = this;
    // Starts inactive because StartFade takes an active fader to mean that a fade is already
    // running.
    image.gameObject().SetActive(false);
    fader = &image.gameObject();
    faderAnimation = &animation;
}

void PopUp::OpeningStep() {
    Gamification* g = Gamification::Instance;
    if (type == PopUpType::Start) {
        SetShown(content, true);
        SetShown(fader, false);
        // Before the first match, or without Gamification, the player starts with the button;
        // afterwards the countdown begins by itself.
        if (!g || g->matchCount() <= 0) {
            EventManager::Instance->SendEvent(GameEventType::HideGameMenu);
            SetShown(startBattleBtn, true);
            SetShown(connectingTxt, false);
        } else {
            SetShown(startBattleBtn, false);
            SetShown(connectingTxt, true);
            StartCountdown();
        }
        if (hintTxt && g) LocalText::Show(*hintTxt, g->GetGameHint());
    } else if (type == PopUpType::End) {
        OpenEnd();
    }
    // The hook runs after the shared setup, so a derived class can still change what was set
    // above.
    OnOpening();
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, "OpenPopUp", PopUpTypeName(type), 0);
}

void PopUp::ClosingStep() {
    // A marker left running (the gold taken without a video) must not keep stepping behind a hidden pop-up.
    if (type == PopUpType::End) engine::Tweener::For(scene()).Cancel(kMarkerTween);
    OnClosing();
}

void PopUp::SwitchButtonInteraction(const std::vector<engine::Button*>& buttons, bool state) {
    for (engine::Button* button : buttons)
        if (button) button->SetInteractable(state);
}

void PopUp::ButtonHandler(engine::Button& sender) {
    const std::string& name = sender.gameObject().name;
    // Compared again after the tap is handled; a higher count means that something refused it.
    const int refused = RefusalNote::refusals();
    // Asked first, so a derived class can take over a tap, even one on a close button.
    if (OnButton(sender)) {
        // this kind of pop-up has acted on the tap itself
    } else if (name == "CloseBtn" || name == "CloseBackgroundBtn") {
        Hide();
    } else if (name == "StartBattleBtn") {
        EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
        SetShown(connectingTxt, true);
        SetShown(startBattleBtn, false);
        StartCountdown();
    } else if (type == PopUpType::End) {
        EndButtonHandler(name);
    }
    // A refused tap (no video to watch) has said why with its own sound.
    if (RefusalNote::refusals() == refused) {
        EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
        Utilities::Haptic(HapticImpact::Light);
    }
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, name, PopUpTypeName(type), 0);
}

void PopUp::StartCountdown() {
    // A second start (the driver's ShowLevelStart after the Battle button) must not run two countdowns.
    StopAllRoutines();
    StartRoutine(ConnectionCountdown());
}

engine::Routine PopUp::ConnectionCountdown() {
    // Checks the text on each call, as the countdown goes on across several waits.
    auto say = [this](LocalText::Source text) {
        if (connectingTxt) LocalText::Show(*connectingTxt, std::move(text));
    };
    say([] { return Texts::Get("start.loading"); });
    connectedCount = 0;
    if (Config::shallShowInterstitial())
        EventManager::Instance->SendAdEvent(AdActionType::ShowInterstitial, RewardVideoType::None);
    co_await engine::Wait(0.5f);
    const int participants = Gamification::Instance ? Gamification::Instance->participantCount() : 0;
    // With no participants the loop is skipped and the countdown goes on to the ad wait.
    while (connectedCount < participants) {
        // The minimum trims the last step: for 10 participants, draws of 3, 4 and 4 show 3, 7 and
        // 10 instead of 11.
        connectedCount = std::min(participants, connectedCount + engine::Random::Range(3, 6));
        say([count = std::to_string(connectedCount), total = std::to_string(participants)] {
            return Texts::Format("start.connecting", {{"count", count}, {"total", total}});
        });
        co_await engine::Wait(engine::Random::Range(0.2f, 0.4f));
    }
    // Holds the countdown before "ready" for as long as the flag stays set, so the match does not
    // start under the ad.
    co_await engine::WaitWhile([] { return Config::shallWaitForinterstitial; });
    say([] { return Texts::Get("start.ready"); });
    co_await engine::Wait(0.5f);
    say([] { return std::string("<size=120> </size>"); });
    co_await engine::Wait(0.5f);
    say([] { return Texts::Get("start.go"); });
    co_await engine::Wait(0.125f);
    Utilities::Haptic(HapticImpact::Medium);
    StartFade();
}

// Does nothing when the pop-up was hidden during the countdown, when no fader was built or when a
// fade is running, so one fade cannot start the match twice.
void PopUp::StartFade() {
    if (!isShown() || !fader || fader->activeSelf()) return;
    fader->SetActive(true);
    if (faderAnimation) faderAnimation->Play(kFadeClip);
}

// Receives the fader's events through the AnimationEventSender set up in BuildFader.
void PopUp::AnimationEvent(const std::string& eventType) {
    if (type == PopUpType::End) EndAnimationEvent(eventType);
    if (type != PopUpType::Start) return;
    if (eventType == "DidFadeIn") {
        // Only the content goes; the fader has to stay active to play its second half, and
        // OpeningStep shows the content again next time.
        SetShown(content, false);
    } else if (eventType == "DidFadeOut") {
        // Sent before Hide, so the start of the match is announced ahead of whatever OnClosing
        // does.
        EventManager::Instance->SendEvent(GameEventType::ShallStartMatch);
        SetShown(fader, false);
        Hide();
    }
}

}  // namespace Tavrin
