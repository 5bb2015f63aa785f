#pragma once

#include "engine/platform/ReviewService.h"

namespace Tavrin {

/// The desktop's rating prompt: the review flow opens the game's own dialog (five stars and "later"); the
/// answer is kept in the store.
class InGameReviewService : public engine::ReviewService {
  public:
    /// Stars given, 1 to 5, or 0 for "later".
    static constexpr const char* kAnswerKey = "RatingAnswer";

    void RequestReviewInfo(InfoCallback done) override;
    void LaunchReviewFlow(const engine::ReviewInfo& info) override;

    /// A dialog is waiting to be answered.
    bool isDialogRequested() const { return isDialogRequested_; }
    /// Stores the answer and closes the request; stars outside 0 to 5 are refused.
    void Answer(int stars);

  private:
    bool isDialogRequested_ = false;
};

}  // namespace Tavrin
