#include "EngineState.h"
#include "FreshStart.h"

// Binaries that test the engine alone have no game state to reset.
void ResetClassState() {
    ResetEngineState();
}
