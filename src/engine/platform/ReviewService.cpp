#include "engine/platform/ReviewService.h"

#include "engine/platform/LogReviewService.h"

namespace engine {
namespace {
std::unique_ptr<ReviewService>& CurrentService() {
    static std::unique_ptr<ReviewService> service;
    return service;
}
}  // namespace

ReviewService& ReviewService::Current() {
    if (!CurrentService()) CurrentService() = std::make_unique<LogReviewService>();
    return *CurrentService();
}

void ReviewService::SetCurrent(std::unique_ptr<ReviewService> service) {
    CurrentService() = std::move(service);
}

}  // namespace engine
