#pragma once

#include <vector>

namespace engine {

/// Every enabled instance of a render component, for the renderer to walk without searching the scene.
/// T keeps its own slot in `registryIndex` so that leaving is O(1); the order is not stable.
template <typename T>
class Registry {
  public:
    static void Add(T* item) {
        if (item->registryIndex >= 0) return;
        item->registryIndex = static_cast<int>(items().size());
        items().push_back(item);
    }
    static void Remove(T* item) {
        const int index = item->registryIndex;
        if (index < 0) return;
        T* last = items().back();
        items()[static_cast<size_t>(index)] = last;
        last->registryIndex = index;
        items().pop_back();
        item->registryIndex = -1;
    }
    static const std::vector<T*>& All() { return items(); }

  private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
