#pragma once

#include <string>
#include <vector>

namespace Tavrin {

/// The authored values of the central game state that do not depend on the rule set.
struct GamificationSettings {
    /// Bounds of the arena start radius.
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    /// Nicknames separated by ",".
    std::string nicknames;
    std::vector<std::string> hints;
    /// Arena environments the game offers (the first is free, the others sold in the medal shop).
    int environmentCount = 1;
    /// The privacy policy page the Settings pop-up opens (an http or https address).
    std::string privacyPolicyUrl;
};

}  // namespace Tavrin
