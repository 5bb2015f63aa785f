#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"
#include "game/meta/Currency.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class EarningCollectorItem;
class EarningsController;

/// Pays out a gain of one currency as a little flight of icons into the header: the amount is split into at
/// most ten pieces (per multiplier pass), one icon leaves every 0.1 s (faster when the queue would take more
/// than 5 s) and the last landing sends the completion event. The whole amount is stored when it is paid, so
/// quitting while icons fly loses nothing; the header counts it up piece by piece as they land.
class EarningCollector : public engine::Component {
  public:
    static constexpr int maxItemCount = 10;
    static constexpr float maxDeliveryDuration = 5.f;
    static constexpr float defaultDeliveryFreq = 0.1f;

    Currency currency = Currency::Gold;
    /// Icon names by currency - 1: gold, gem, card, ruby.
    std::array<std::string, 4> sprites{"gold", "gem", "card", "ruby"};
    /// Makes a new item; empty: a plain icon of `sprite()`.
    std::function<EarningCollectorItem&(engine::Scene&)> itemTemplate;
    /// When set, icons always start here, whatever the caller gives.
    engine::ObjectRef<engine::Transform> startLocation;
    /// Where the icons land: the currency's place in the header.
    engine::ObjectRef<engine::Transform> target;
    GameEventType completeEvent = GameEventType::None;
    bool disableTapBlocker = false;
    /// The header that counts the payment up as it lands; none shows it at once.
    engine::ObjectRef<EarningsController> header;

    /// The queue of pieces, smallest first.
    std::vector<int64_t> earnings;
    std::vector<engine::ObjectRef<EarningCollectorItem>> itemPool;
    glm::vec3 startPos{0.f};
    /// Game time before which the next icon does not leave.
    float lastCollectTime = 0.f;
    float deliveryFreq = defaultDeliveryFreq;

    /// A collector under parent, paying `currency` into that header's place for it.
    static EarningCollector& Build(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                   Currency currency, EarningsController* header);

    void Collect(int64_t earning);
    void Collect(int64_t earning, glm::vec3 startPos);
    void Collect(int64_t earning, int multiplier);
    /// Stores earning x multiplier at once and queues its icons. Callers pass a positive earning.
    void ProcessEarning(int64_t earning, int multiplier, glm::vec3 startPos);
    /// An amount the caller has already stored (in the stored unit), held back from the header until the
    /// icons queued for it land.
    void HoldStored(int64_t stored);
    /// Queues the icons of earning x multiplier without storing anything: they show a payment already held.
    void Deliver(int64_t earning, int multiplier, glm::vec3 startPos);
    const std::string& sprite() const;
    /// Icons queued or in the air.
    int pendingCount() const { return static_cast<int>(earnings.size()) + flying_; }

    /// An icon has landed with its piece: the header shows that share of the payment.
    void ShowLanded(int64_t piece);
    void DidDeliverEarning(EarningCollectorItem& item);

    void Update() override;

  private:
    /// Stores the payment in the profile; returns the amount stored, in the currency's stored unit.
    int64_t Credit(int64_t total) const;
    void CreateItem();

    int flying_ = 0;
    /// Stored but not shown yet, in the stored unit and in the pieces' unit (gold differ once in thousands).
    int64_t heldStored_ = 0;
    int64_t heldPieces_ = 0;
};

}  // namespace Tavrin
