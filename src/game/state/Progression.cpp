/*
 * Builds the extended league table from the authored leagues, which stay unchanged.
 */
#include "game/state/Progression.h"

#include "engine/core/Log.h"

namespace Tavrin {

void Progression::Expand() {
    constexpr size_t first = 35;
    constexpr size_t count = 15;
    // Starting from a fresh copy keeps repeated calls from piling up: 50 leagues always give 50 +
    // 10 * 15 = 200. A table that is too short stays a plain copy.
    all_ = leagues;
    if (leagues.size() < first + count) {
        engine::Log::Warning("Expand needs at least ", first + count, " leagues, found ", leagues.size());
        return;
    }
    for (int i = 1; i <= 10; ++i) {
        for (size_t k = first; k < first + count; ++k) {
            LeagueData copy = leagues[k];
            copy.difficulty += static_cast<float>(i) * 0.01f;
            all_.push_back(copy);
        }
    }
    engine::Log::Info("<color=yellow>EXPANDED!!!</color>");
}

}  // namespace Tavrin
