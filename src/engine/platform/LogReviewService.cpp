/*
 * Runs the callback inside RequestReviewInfo, before it returns, so a caller must be ready for the
 * answer by then.
 */
#include "engine/platform/LogReviewService.h"

#include "engine/core/Log.h"

namespace engine {

void LogReviewService::RequestReviewInfo(InfoCallback done) {
    Log::Info("review: review information requested");
    if (done) done(ReviewInfo{"desktop"}, "");
}

void LogReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    Log::Info("review: the rating dialog would open now (", info.token, ")");
}

}  // namespace engine
