#pragma once

/// The engine's part of ResetClassState.
void ResetEngineState();
