#pragma once

#include <memory>

namespace engine {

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
        return service;
    }
};

}  // namespace engine
