/*
 * Turns a character state into a fixed text; a number cast from outside the four listed values
 * reads as Idle.
 */
#include "game/frame/CharacterState.h"

namespace Tavrin {

const char* CharacterStateName(CharacterState state) {
    switch (state) {
        case CharacterState::Idle:
            return "Idle";
        case CharacterState::Run:
            return "Run";
        case CharacterState::Die:
            return "Die";
        case CharacterState::Victory:
            return "Victory";
    }
    return "Idle";
}

}  // namespace Tavrin
