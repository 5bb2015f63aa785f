#include "game/ui/kit/EarningCollector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/EventManager.h"
#include "game/meta/RuleMath.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/EarningCollectorItem.h"
#include "game/ui/kit/EarningsController.h"

namespace Tavrin {

namespace {

// Frame times are sums of floats: a gap of three frames must not slip to four.
constexpr float kPaceSlack = 0.001f;

}  // namespace

EarningCollector& EarningCollector::Build(engine::Scene& scene, engine::Transform* parent,
                                          const std::string& name, Currency currency,
                                          EarningsController* header) {
    engine::RectTransform& root =
        engine::Widgets::CreateRect(scene, name, parent, engine::RectDef::Stretch());
    EarningCollector& collector = root.gameObject().AddComponent<EarningCollector>();
    collector.currency = currency;
    collector.header = header;
    if (header) collector.target = header->Target(currency);
    return collector;
}

const std::string& EarningCollector::sprite() const {
    return sprites[static_cast<size_t>(std::clamp(static_cast<int>(currency) - 1, 0, 3))];
}

void EarningCollector::Collect(int64_t earning) {
    ProcessEarning(earning, 1, glm::vec3(0.f));
}

void EarningCollector::Collect(int64_t earning, glm::vec3 from) {
    ProcessEarning(earning, 1, from);
}

void EarningCollector::Collect(int64_t earning, int multiplier) {
    ProcessEarning(earning, multiplier, glm::vec3(0.f));
}

void EarningCollector::ProcessEarning(int64_t earning, int multiplier, glm::vec3 from) {
    // Nothing to fly: no icon, no completion, no tap blocker that nobody would lift.
    if (earning <= 0 || multiplier <= 0) return;
    HoldStored(Credit(RuleMath::SaturatingMul(earning, static_cast<int64_t>(multiplier))));
    Deliver(earning, multiplier, from);
}

void EarningCollector::HoldStored(int64_t stored) {
    if (stored > 0) {
        heldStored_ = RuleMath::SaturatingAdd(heldStored_, stored);
        if (header) header->Hold(currency, stored);
    }
    // The header may have shown the new amount while it was being stored.
    EventManager::Instance->SendEvent(UIRefreshType::Earnings);
}

void EarningCollector::Deliver(int64_t earning, int multiplier, glm::vec3 from) {
    if (earning <= 0 || multiplier <= 0) return;
    startPos = startLocation ? startLocation->position() : from;
    if (!disableTapBlocker) EventManager::Instance->SendEvent(GameEventType::ActivateTapBlocker);
    const int64_t pieces = std::min<int64_t>(maxItemCount, earning);
    const int64_t piece = earning / pieces;
    const int64_t rest = earning % pieces;
    for (int pass = 0; pass < multiplier; ++pass) {
        earnings.insert(earnings.end(), static_cast<size_t>(pieces), piece);
        earnings.back() += rest;
    }
    const float count = static_cast<float>(earnings.size());
    deliveryFreq =
        defaultDeliveryFreq * count > maxDeliveryDuration ? maxDeliveryDuration / count : defaultDeliveryFreq;
    std::sort(earnings.begin(), earnings.end());
    heldPieces_ = RuleMath::SaturatingAdd(heldPieces_,
                                          RuleMath::SaturatingMul(earning, static_cast<int64_t>(multiplier)));
}

int64_t EarningCollector::Credit(int64_t total) const {
    Gamification* g = Gamification::Instance;
    if (!g) return 0;
    switch (currency) {
        case Currency::Gold:
            // Gold is stored in its unit (thousands once the coefficient rises): the header holds what was
            // stored.
            return g->AddGold(total);
        case Currency::Gem:
            g->SetGem(RuleMath::SaturatingAdd(g->gem(), total));
            return total;
        case Currency::Ruby: {
            const int64_t ruby = std::min<int64_t>(RuleMath::SaturatingAdd(g->ruby(), total), INT32_MAX);
            g->SetRuby(static_cast<int>(ruby));
            return total;
        }
        case Currency::Card:
            // The cards went into the deck before the flight; the header's card credits do not change.
            return 0;
        default:
            return 0;
    }
}

void EarningCollector::Update() {
    // Coins paid by a video fly once it is closed (they are stored already).
    if (earnings.empty() || AdController::isCoveredByVideo() ||
        engine::Time::time < lastCollectTime - kPaceSlack)
        return;
    CreateItem();
    lastCollectTime = engine::Time::time + deliveryFreq;
}

void EarningCollector::CreateItem() {
    const int64_t piece = earnings.front();
    earnings.erase(earnings.begin());
    EarningCollectorItem* item = nullptr;
    if (!itemPool.empty()) {
        item = itemPool.back();
        itemPool.pop_back();
        item->gameObject().SetActive(true);
    } else {
        item =
            itemTemplate ? &itemTemplate(scene()) : &EarningCollectorItem::Build(scene(), nullptr, sprite());
        item->collector = this;
        item->transform().SetParent(&transform(), false);
        item->transform().SetLocalScale(glm::vec3(1.f));
    }
    ++flying_;
    item->transform().SetPosition(startPos);
    item->StartDelivery(piece, target ? target->position() : startPos, 0.f);
}

void EarningCollector::ShowLanded(int64_t piece) {
    if (heldPieces_ <= 0) return;
    // The stored share of this piece; the last piece shows whatever is left, so the header ends exact.
    const int64_t share =
        piece >= heldPieces_
            ? heldStored_
            : static_cast<int64_t>(static_cast<long double>(heldStored_) * piece / heldPieces_);
    heldStored_ -= share;
    heldPieces_ = std::max<int64_t>(0, heldPieces_ - piece);
    if (header) {
        header->Release(currency, share);
        header->Punch(currency);
    }
    EventManager::Instance->SendEvent(UIRefreshType::Earnings);
}

void EarningCollector::DidDeliverEarning(EarningCollectorItem& item) {
    if (std::find(itemPool.begin(), itemPool.end(), &item) == itemPool.end()) {
        itemPool.push_back(&item);
        flying_ = std::max(0, flying_ - 1);
    }
    item.gameObject().SetActive(false);
    // A payment that joined while icons flew keeps the queue going: the end comes with the very last icon.
    if (!earnings.empty() || flying_ > 0) return;
    if (completeEvent != GameEventType::None) EventManager::Instance->SendEvent(completeEvent);
    if (!disableTapBlocker) EventManager::Instance->SendEvent(GameEventType::DeactivateTapBlocker);
}

}  // namespace Tavrin
