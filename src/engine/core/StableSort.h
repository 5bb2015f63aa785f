#pragma once

#include <algorithm>
#include <iterator>

namespace engine {

/// A stable sort that allocates nothing (std::stable_sort takes a temporary buffer from the heap): binary
/// insertion, for the short lists a frame sorts (cameras, draw batches).
template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
    for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

}  // namespace engine
