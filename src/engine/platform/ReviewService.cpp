/*
 * Both accessors must name the same ServiceSlot pair; with another fallback type they would use
 * different slots.
 */
#include "engine/platform/ReviewService.h"

#include "engine/core/ServiceSlot.h"
#include "engine/platform/LogReviewService.h"

namespace engine {

ReviewService& ReviewService::Current() {
    return ServiceSlot<ReviewService, LogReviewService>::Get();
}

void ReviewService::SetCurrent(std::unique_ptr<ReviewService> service) {
    ServiceSlot<ReviewService, LogReviewService>::Set(std::move(service));
}

}  // namespace engine
