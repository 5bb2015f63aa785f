/*
 * Implements the rating prompt as a flag: LaunchReviewFlow raises it, and Answer lowers it and
 * stores the stars.
 */
#include "game/services/InGameReviewService.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace Tavrin {

void InGameReviewService::RequestReviewInfo(InfoCallback done) {
    // The callback runs inside this call, before RequestReviewInfo returns.
    if (done) done(engine::ReviewInfo{"in-game"}, "");
}

void InGameReviewService::LaunchReviewFlow(const engine::ReviewInfo&) {
    isDialogRequested_ = true;
}

void InGameReviewService::Answer(int stars) {
    // Without an open request nothing is stored, so a second answer to the same dialog cannot
    // overwrite the first.
    if (!isDialogRequested_ || stars < 0 || stars > 5) return;
    isDialogRequested_ = false;
    engine::Log::Info("review: ", stars > 0 ? std::to_string(stars) + " stars" : std::string("later"));
    engine::KeyValueStore::Current().SetInt(kAnswerKey, stars);
}

}  // namespace Tavrin
