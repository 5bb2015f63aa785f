#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What the store's review service hands back for one review flow.
struct ReviewInfo {
    std::string token;
};

/// The platform's in-app review: first ask for review information, then launch the flow with it.
class ReviewService {
  public:
    /// error is empty on success; otherwise it names the failure and info is empty.
    using InfoCallback = std::function<void(const ReviewInfo& info, const std::string& error)>;

    virtual ~ReviewService() = default;
    /// Asynchronous: done runs once, on the main thread, now or later.
    virtual void RequestReviewInfo(InfoCallback done) = 0;
    /// Shows the rating dialog (the platform decides whether it really appears).
    virtual void LaunchReviewFlow(const ReviewInfo& info) = 0;

    /// The service the game uses; the logging desktop one unless another was set.
    static ReviewService& Current();
    /// Replaces the current service; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<ReviewService> service);
};

}  // namespace engine
