/*
 * Lays out the Settings pop-up and answers its buttons. Build creates the rows and binds the
 * buttons to the handler inherited from PopUp, and OnButton tells them apart by object name, so
 * the names in both places must agree. The switches hold no state of their own: a tap changes
 * Config, and RefreshSwitches redraws both images from it, as each opening does too.
 */
#include "game/ui/popups/SettingsPopUp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

// The order matters: the component comes first so that its fields can be filled as the parts are
// made, and the buttons are bound once they exist.
SettingsPopUp& SettingsPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "SettingsPopUp", canvas);
    SettingsPopUp& popUp = root.gameObject().AddComponent<SettingsPopUp>();
    popUp.type = PopUpType::Settings;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {860.f, 1010.f}, {0.f, 60.f}, "settings.title");
    popUp.content = &panel.gameObject();
    engine::Transform* body = &panel.transform();
    struct Row {
        const char* name;
        const char* icon;
        const char* label;
        float y;
    };
    // The row order fixes the index in switchImages, 0 for haptics and 1 for sound, and
    // RefreshSwitches lists its values in the same order. The y values count down from the panel's
    // top edge in steps of 190, which the language row at -610 carries on.
    const Row rows[] = {{"HapticToggle", "vibrate", "settings.haptics", -230.f},
                        {"SoundToggle", "sound", "settings.sound", -420.f}};
    for (size_t i = 0; i < 2; ++i) {
        const Row& row = rows[i];
        // The icon is created at height 0, and the SetAnchoredPosition call at the end moves it to
        // its row.
        ScreenKit::Icon(scene, std::string(row.name) + "Icon", body,
                        {.size = {130.f, 130.f},
                         .position = {-300.f, 0.f},
                         .anchorMin = {0.5f, 1.f},
                         .anchorMax = {0.5f, 1.f},
                         .pivot = {0.5f, 0.5f}},
                        row.icon)
            .rectTransform()
            ->SetAnchoredPosition({-300.f, row.y});
        ScreenKit::Label(scene, std::string(row.name) + "Txt", body,
                         {.size = {300.f, 120.f},
                          .position = {-60.f, row.y},
                          .anchorMin = {0.5f, 1.f},
                          .anchorMax = {0.5f, 1.f}},
                         row.label, 60.f);
        // Both switches are built with the "on" sprite whatever the setting; OnOpening puts the
        // right one in before the player uses them.
        engine::Button& toggle = engine::Widgets::CreateButton(scene, row.name, body,
                                                               {.rect = {.size = {220.f, 120.f},
                                                                         .position = {240.f, row.y},
                                                                         .anchorMin = {0.5f, 1.f},
                                                                         .anchorMax = {0.5f, 1.f}},
                                                                .sprite = "switch_on",
                                                                .type = engine::ImageType::Simple});
        popUp.switchImages[i] = toggle.gameObject().GetComponent<engine::Image>();
    }
    // Anchored and pivoted at the bottom, so it keeps 90 units above the panel's lower edge if the
    // panel's height changes, while the rows above hang from the top.
    ScreenKit::Button(scene, "PrivacyPolicyBtn", body,
                      {.size = {560.f, 140.f},
                       .position = {0.f, 90.f},
                       .anchorMin = {0.5f, 0.f},
                       .anchorMax = {0.5f, 0.f},
                       .pivot = {0.5f, 0.f}},
                      "settings.privacy", "btn_blue", 52.f);
    // The language: its caption, and a button naming the language in use that switches to the next.
    ScreenKit::Label(scene, "LanguageTxt", body,
                     {.size = {300.f, 120.f},
                      .position = {-200.f, -610.f},
                      .anchorMin = {0.5f, 1.f},
                      .anchorMax = {0.5f, 1.f}},
                     "settings.language", 60.f);
    ScreenKit::Button(scene, "LanguageBtn", body,
                      {.size = {340.f, 120.f},
                       .position = {180.f, -610.f},
                       .anchorMin = {0.5f, 1.f},
                       .anchorMax = {0.5f, 1.f}},
                      "language.name", "btn_blue", 52.f);
    // Has to stay after the last button: BindButtons reaches the buttons already below the pop-up.
    popUp.BindButtons();
    return popUp;
}

// Config is the one source for both images. The flag picks the sprite, index 1 for on and 0 for
// off, and an image that was never set is skipped.
void SettingsPopUp::RefreshSwitches() {
    const bool on[] = {Config::isHapticFeedbackEnabled(), Config::isSoundOn()};
    for (size_t i = 0; i < switchImages.size(); ++i)
        if (switchImages[i]) switchImages[i]->SetSprite(switchSprites[on[i] ? 1 : 0]);
}

void SettingsPopUp::OnOpening() {
    RefreshSwitches();
}

// True tells the caller that the tap was dealt with here; names not listed return false and are
// left to the caller.
bool SettingsPopUp::OnButton(engine::Button& sender) {
    const std::string& name = sender.gameObject().name;
    if (name == "HapticToggle") {
        Config::SetHapticFeedbackEnabled(!Config::isHapticFeedbackEnabled());
    } else if (name == "SoundToggle") {
        Config::SetSoundOn(!Config::isSoundOn());
    } else if (name == "LanguageBtn") {
        // A local copy, so the iterators taken from it below stay valid while the language
        // changes.
        const std::vector<std::string> languages = Texts::Languages();
        const auto at = std::find(languages.begin(), languages.end(), Texts::language());
        // Moves one on from the current language and wraps round: of three, index 2 gives 3, and 3
        // % 3 = 0 is the first again. A current language that is not in the list also leads to the
        // first. The list must not be empty, since its size is the divisor.
        const size_t next = at == languages.end() ? 0 : static_cast<size_t>(at - languages.begin() + 1);
        Config::SetLanguage(languages[next % languages.size()]);
        return true;
    } else if (name == "PrivacyPolicyBtn") {
        // Through the platform's opener, which takes only web addresses: never a shell.
        engine::UrlOpener::Current().Open(privacyPolicyUrl.empty()
                                              ? SettingsLibrary::Current().gamification.privacyPolicyUrl
                                              : privacyPolicyUrl);
        return true;
    } else {
        return false;
    }
    // Reached by the two toggles alone; the language and privacy branches have returned already,
    // as they change no switch.
    RefreshSwitches();
    return true;
}

}  // namespace Tavrin
