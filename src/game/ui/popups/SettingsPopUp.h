#pragma once

#include <array>
#include <string>

#include "game/ui/popups/PopUp.h"

namespace engine {
class Image;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The Settings pop-up: the haptics and sound switches, which switch the vibration and the game's sounds
/// for real and are remembered, the language button, which switches every text at once to the next language
/// and remembers it, and the privacy policy button, which hands the configured address to the platform's web
/// opener.
class SettingsPopUp : public PopUp {
  public:
    /// [0] the haptics switch, [1] the sound switch.
    std::array<engine::Image*, 2> switchImages{};
    /// [0] off, [1] on.
    std::array<std::string, 2> switchSprites{"switch_off", "switch_on"};
    /// The privacy policy page; the authored setting unless set.
    std::string privacyPolicyUrl;

    static SettingsPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    void RefreshSwitches();

  protected:
    void OnOpening() override;
    bool OnButton(engine::Button& sender) override;
};

}  // namespace Tavrin
