/*
 * Holds one callback until Complete or Fail runs it on the caller's own stack. A null callback
 * counts as none waiting, though requests still counts it.
 */
#include "engine/platform/RecordingReviewService.h"

#include <utility>

namespace engine {

void RecordingReviewService::RequestReviewInfo(InfoCallback done) {
    ++requests;
    pending_ = std::move(done);
}

bool RecordingReviewService::Complete(const ReviewInfo& info) {
    if (!pending_) return false;
    // Taken out first: the callback may start a new request.
    InfoCallback done = std::exchange(pending_, nullptr);
    done(info, "");
    return true;
}

bool RecordingReviewService::Fail(const std::string& error) {
    if (!pending_) return false;
    // Emptied before the call, as in Complete.
    InfoCallback done = std::exchange(pending_, nullptr);
    done(ReviewInfo{}, error);
    return true;
}

}  // namespace engine
