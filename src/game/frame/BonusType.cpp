/*
 * Maps each pick-up kind to a fixed text, with None for a value outside the enum too.
 */
#include "game/frame/BonusType.h"

namespace Tavrin {

const char* BonusTypeName(BonusType type) {
    switch (type) {
        case BonusType::SpeedBooster:
            return "SpeedBooster";
        case BonusType::Shield:
            return "Shield";
        case BonusType::None:
            break;
    }
    return "None";
}

}  // namespace Tavrin
