#pragma once

namespace Tavrin {

/// The parts of a creature's model that its motions move on their own; a mesh vertex carries the number.
enum class CreaturePart : int {
    Body = 0,
    Head = 1,
    LeftArm = 2,
    RightArm = 3,
    LeftLeg = 4,
    RightLeg = 5,
    Tail = 6
};

constexpr int kCreaturePartCount = 7;

constexpr int PartIndex(CreaturePart part) {
    return static_cast<int>(part);
}

}  // namespace Tavrin
