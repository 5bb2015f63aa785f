#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Names one scene object for as long as it lives: a slot and the generation the slot had when the object
/// took it. The slot's generation moves on when the object is destroyed, so an old id never names its
/// successor.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// The slots of every object alive in any scene. Freed slots are handed out again, so the table grows only
/// to the most objects alive at once.
class ObjectSlots {
  public:
    /// Slot 0 is never handed out and its generation never moves: the empty id (0, 0) reads as dead and this
    /// one as alive for good, for a component made outside any object, which no scene destroys.
    static constexpr ObjectId kOutsideAnyObject{0, 1};

    /// A fresh id for a new object.
    static ObjectId Acquire();
    /// The object is gone: its id, and every copy of it, reads as dead from now on.
    static void Release(ObjectId id);
    /// One index and one compare.
    static bool Alive(ObjectId id) { return generations_[id.index] == id.generation; }

  private:
    static inline std::vector<uint32_t> generations_{1u};
    static inline std::vector<uint32_t> free_;
};

}  // namespace engine
