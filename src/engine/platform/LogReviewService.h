#pragma once

#include "engine/platform/ReviewService.h"

namespace engine {

/// The desktop has no app store: the request succeeds at once and the flow is a log line.
class LogReviewService : public ReviewService {
  public:
    void RequestReviewInfo(InfoCallback done) override;
    void LaunchReviewFlow(const ReviewInfo& info) override;
};

}  // namespace engine
