#include "engine/core/ObjectSlots.h"

namespace engine {

ObjectId ObjectSlots::Acquire() {
    if (free_.empty()) {
        generations_.push_back(1u);
        return {static_cast<uint32_t>(generations_.size() - 1), 1u};
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    return {index, generations_[index]};
}

void ObjectSlots::Release(ObjectId id) {
    if (id.index == 0 || !Alive(id)) return;
    // Generation 0 is skipped so that a slot never matches an id that was never handed out.
    if (++generations_[id.index] == 0) generations_[id.index] = 1;
    free_.push_back(id.index);
}

}  // namespace engine
