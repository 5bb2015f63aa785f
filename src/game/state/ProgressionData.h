#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace Tavrin {

/// One character level: entry i of the progression describes level i + 1.
struct ProgressionData {
    /// Name of the level's model template; the part after its three-character prefix is the display name.
    std::string modelTemplate;
    /// Name of the level's card picture.
    std::string sprite;
    /// Collection points that fill the level bar.
    int targetPoint = 0;
    int targetXP = 0;
    /// Character pieces dropped when a character of this level is eliminated.
    int pieceCount = 0;
    /// Pose of the model in the merge board's character box.
    float characterBoxScale = 1.0f;
    glm::vec3 characterBoxPos{0.0f};
};

}  // namespace Tavrin
