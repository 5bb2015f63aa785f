#pragma once

#include <string>
#include <vector>

#include "engine/platform/ReviewService.h"

namespace engine {

/// For tests: requests wait until the test completes or fails them; launches are kept.
class RecordingReviewService : public ReviewService {
  public:
    void RequestReviewInfo(InfoCallback done) override;
    void LaunchReviewFlow(const ReviewInfo& info) override { launches.push_back(info); }

    bool pending() const { return static_cast<bool>(pending_); }
    /// Completes the waiting request; false when none waits.
    bool Complete(const ReviewInfo& info = {"test"});
    bool Fail(const std::string& error);

    int requests = 0;
    std::vector<ReviewInfo> launches;

  private:
    InfoCallback pending_;
};

}  // namespace engine
