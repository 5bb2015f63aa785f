/*
 * Keeps one motion table for the process and a counter that goes up with each replacement. A new
 * table is checked before it takes the slot, so a rejected one leaves both the old table and the
 * counter as they were.
 */
#include "engine/render/MotionTable.h"

#include <stdexcept>

namespace engine {

namespace {

MotionTable& Slot() {
    static MotionTable table;
    return table;
}

uint32_t& Version() {
    static uint32_t version = 0;
    return version;
}

}  // namespace

const MotionTable::Limb& MotionTable::LimbOf(int motion, int part) const {
    static const Limb still;
    if (motion < 0 || motion >= motionCount() || part < 0 || part >= partCount) return still;
    // Rows lie motion after motion: with partCount 3, part 1 of motion 2 is row 7.
    return limbs[static_cast<size_t>(motion * partCount + part)];
}

const MotionTable& MotionTable::Current() {
    return Slot();
}

void MotionTable::SetCurrent(MotionTable table) {
    if (table.motionCount() > kMaxMotions || table.partCount < 0 || table.partCount > kMaxParts ||
        table.limbs.size() != table.bodies.size() * static_cast<size_t>(table.partCount))
        throw std::invalid_argument("motion table: at most 8 motions and 8 parts, one limb row each");
    Slot() = std::move(table);
    ++Version();
}

uint32_t MotionTable::version() {
    return Version();
}

}  // namespace engine
