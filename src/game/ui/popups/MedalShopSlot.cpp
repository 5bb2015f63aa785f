/*
 * Create builds a slot for one medal colour, and UpdateUI draws its count, earning and button
 * states from Gamification, which holds the medals. Both buttons end in Claim: the plain one at
 * once, the other only after a reward video is granted. The grant comes as a shared ad event that
 * carries no slot, so awaitingVideo_ marks the slot that asked. Disabling the slot drops both the
 * wait and the listener.
 */
#include "game/ui/popups/MedalShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

MedalShopSlot& MedalShopSlot::Create(engine::Scene& scene, engine::Transform* parent, Medal medal) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::Image& back = Widgets::CreateImage(scene, "MedalShopSlot", parent,
                                               {.rect = {.size = {290.f, 460.f}},
                                                .sprite = "panel",
                                                .color = ScreenKit::kRowColor,
                                                .type = engine::ImageType::Sliced,
                                                .raycastTarget = false});
    MedalShopSlot& slot = back.gameObject().AddComponent<MedalShopSlot>();
    // Start picks the icon and UpdateUI the count by this value, so it has to be set before they
    // run.
    slot.medal = medal;
    engine::Transform* body = &back.transform();
    slot.medalIcon = &ScreenKit::Icon(scene, "MedalIcon", body, ScreenKit::TopRow({150.f, 150.f}, -16.f), "");
    // The point Claim hands to the payout as the rubies' origin; without it the slot's own
    // position is used.
    slot.collectionStart = &slot.medalIcon->transform();
    slot.countTxt =
        &ScreenKit::Label(scene, "CountTxt", body, ScreenKit::TopRow({280.f, 50.f}, -170.f), "", 36.f);
    engine::RectTransform& earning =
        Widgets::CreateRect(scene, "Earning", body, ScreenKit::TopRow({280.f, 60.f}, -218.f));
    ScreenKit::Icon(scene, "Ruby", &earning.transform(), {.size = {56.f, 56.f}, .position = {-60.f, 0.f}},
                    "ruby");
    slot.earningTxt =
        &ScreenKit::Label(scene, "EarningTxt", &earning.transform(),
                          {.size = {160.f, 60.f}, .position = {40.f, 0.f}}, "", 44.f, ScreenKit::kGold);
    slot.claimBtn = &ScreenKit::Button(scene, "ClaimBtn", body,
                                       {.size = {250.f, 76.f},
                                        .position = {0.f, 100.f},
                                        .anchorMin = {0.5f, 0.f},
                                        .anchorMax = {0.5f, 0.f},
                                        .pivot = {0.5f, 0.f}},
                                       "shop.exchange", "btn_green", 40.f);
    slot.multiplierBtn = &ScreenKit::Button(scene, "RubyMultiplierBtn", body,
                                            {.size = {250.f, 76.f},
                                             .position = {0.f, 16.f},
                                             .anchorMin = {0.5f, 0.f},
                                             .anchorMax = {0.5f, 0.f},
                                             .pivot = {0.5f, 0.f}},
                                            "shop.exchangeVideo", "btn_orange", 40.f);
    ScreenKit::Icon(scene, "Video", &slot.multiplierBtn->transform(),
                    {.size = {56.f, 56.f}, .position = {-50.f, 0.f}}, "video");
    // One handler serves both buttons and tells them apart by comparing the sender with the stored
    // pointers.
    for (engine::Button* b : {slot.claimBtn, slot.multiplierBtn}) {
        b->AddListener([&slot](engine::Button& sender) { slot.ButtonHandler(sender); });
        // Greyed with no medal of the kind to exchange; a tap says so.
        b->SetRefusedListener(
            [](engine::Button& sender) { RefusalNote::Refuse(sender, "refusal.notEnoughMedals"); });
    }
    return slot;
}

int MedalShopSlot::earning() const {
    return Gamification::Instance ? Gamification::Instance->MedalRubyEarning(medal) : 0;
}

int MedalShopSlot::medalCount() const {
    return Gamification::Instance ? Gamification::Instance->GetMedalCount(medal) : 0;
}

std::string MedalShopSlot::CountText(Medal medal, int count) {
    // Indexed by the Medal value, so the order has to stay gold, silver, bronze, as in
    // medalSprites.
    static const char* const ids[] = {"medal.count.gold", "medal.count.silver", "medal.count.bronze"};
    return Texts::Count(ids[static_cast<int>(medal)], count);
}

void MedalShopSlot::Start() {
    if (medalIcon) medalIcon->SetSprite(medalSprites[static_cast<size_t>(medal)]);
}

void MedalShopSlot::OnEnable() {
    UpdateUI();
}

// After this a late grant no longer reaches the slot, and the medals stay. The next video tap adds
// the listener again. Running it twice, on disable and then on destroy, is harmless because
// listening_ is already false.
void MedalShopSlot::OnDisable() {
    if (listening_ && EventManager::adEvent) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
    awaitingVideo_ = false;
}

void MedalShopSlot::OnDestroy() {
    OnDisable();
}

// Has to run after each change of the medal count; here that is on enabling and at the end of
// Claim.
void MedalShopSlot::UpdateUI() {
    const int count = medalCount();
    if (countTxt) LocalText::Show(*countTxt, [m = medal, count] { return CountText(m, count); });
    if (earningTxt) earningTxt->SetText(std::to_string(earning()));
    // With no medals both buttons stop being interactable, and a tap goes to the refused listener
    // instead.
    for (engine::Button* b : {claimBtn, multiplierBtn})
        if (b) b->SetInteractable(count > 0);
    // The multiplication leaves the tint's red, green and blue alone and doubles only its alpha,
    // so an empty slot's icon is less faint than the tint itself.
    if (medalIcon)
        medalIcon->color = count > 0 ? glm::vec4(1.f) : ScreenKit::kLockedTint * glm::vec4(1, 1, 1, 2.f);
}

void MedalShopSlot::ButtonHandler(engine::Button& sender) {
    if (&sender == claimBtn) {
        Claim(1);
    } else if (&sender == multiplierBtn && medalCount() > 0) {
        // The cash-in waits for the video's grant; with no video on screen it was never asked.
        if (!listening_) {
            EventManager::adEvent->AddListener(this, [this](AdActionType action, RewardVideoType purpose) {
                // Slots of the other colours pass this test too, as they use the same purpose; the
                // flag checked next singles out the one that asked.
                if (action != AdActionType::AwardRewardVideo || purpose != RewardVideoType::RubyMultiplier)
                    return;
                if (!awaitingVideo_) return;
                // Cleared before the claim, so a second grant event for the same video pays
                // nothing.
                awaitingVideo_ = false;
                Claim(2);
            });
            listening_ = true;
        }
        // Set before the request goes out, so that a grant arriving during the call is still
        // accepted.
        awaitingVideo_ = true;
        const int refused = RefusalNote::refusals();
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::RubyMultiplier);
        // If the flag stayed set with no video running, a video watched later for another slot
        // would cash in this one too.
        if (!AdController::isCoveredByVideo()) awaitingVideo_ = false;
        // A refusal counted during the request has given its own feedback, so the tap sound is
        // skipped.
        if (RefusalNote::refusals() != refused) return;
    }
    EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
}

void MedalShopSlot::Claim(int multiplier) {
    if (!Gamification::Instance) return;
    // The medals go and the rubies come in one change.
    engine::KeyValueStore::Transaction claim;
    // This call takes the medals and returns their plain worth. The multiplier is applied only to
    // the payout: 12 rubies with a multiplier of 2 pay 24. The cast comes before the product, so
    // it is computed in 64 bits.
    const int rubies = Gamification::Instance->ClaimMedalRubies(medal);
    const glm::vec3 from = collectionStart ? collectionStart->position() : transform().position();
    AwardPayOut::Pay(earningCollector, {Currency::Ruby, static_cast<int64_t>(rubies) * multiplier}, from);
    // Has to follow both the claim and the payout; committed between them, the medals could be
    // stored as gone without their rubies.
    claim.Commit();
    UpdateUI();
}

}  // namespace Tavrin
