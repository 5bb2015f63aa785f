#pragma once

#include <memory>
#include <vector>

namespace engine {

/// Every service slot in use, so that a fresh start can empty all of them without a list kept by hand.
class ServiceSlots {
  public:
    /// Empties every slot: each makes its Default again on its next use.
    static void ResetAll() {
        for (void (*reset)() : Resets()) reset();
    }
    static void Enlist(void (*reset)()) { Resets().push_back(reset); }

  private:
    static std::vector<void (*)()>& Resets() {
        static std::vector<void (*)()> resets;
        return resets;
    }
};

/// The one current instance of a replaceable service (a clock, a platform back end): made as a Default on
/// first use, replaced by the game's own back ends and by tests. Each service gets its own slot.
template <class Service, class Default>
class ServiceSlot {
  public:
    static Service& Get() {
        if (!Slot()) Slot() = std::make_unique<Default>();
        return *Slot();
    }
    static void Set(std::unique_ptr<Service> service) { Slot() = std::move(service); }

  private:
    static std::unique_ptr<Service>& Slot() {
        static std::unique_ptr<Service> service;
        static const bool enlisted = (ServiceSlots::Enlist([] { Slot().reset(); }), true);
        (void)enlisted;
        return service;
    }
};

}  // namespace engine
