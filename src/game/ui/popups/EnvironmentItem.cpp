/*
 * Makes one arena tile of the shop and keeps its look in step with the arena's state. Create
 * builds a purchase button and a selection button in the same place, and SetState shows one of
 * them, along with the glow, lock and frame that fit. Taps are passed to Gamification and do not
 * alter the tile themselves; it changes when SetState is called again. The arena's index must be
 * set before SetState, which uses it to look up the price that Refresh then compares with the
 * player's gems.
 */
#include "game/ui/popups/EnvironmentItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Utilities.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

namespace {

constexpr glm::vec2 kSize{440.f, 520.f};

// Anchors and pivot sit at the bottom centre, so y is the distance from the tile's lower edge to
// the widget's. The title at 126 with height 56 ends at 182, above the button, which covers 20 to
// 120.
engine::RectDef Bottom(glm::vec2 size, float y) {
    return {.size = size,
            .position = {0.f, y},
            .anchorMin = {0.5f, 0.f},
            .anchorMax = {0.5f, 0.f},
            .pivot = {0.5f, 0.f}};
}

}  // namespace

EnvironmentItem& EnvironmentItem::Create(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::Image& background = Widgets::CreateImage(
        scene, "EnvironmentItem", parent,
        {.rect = {.size = kSize, .anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f}},
         .sprite = "panel",
         .color = ScreenKit::kRowColor,
         .type = engine::ImageType::Sliced,
         .raycastTarget = false});
    EnvironmentItem& item = background.gameObject().AddComponent<EnvironmentItem>();
    item.background = &background;
    engine::Transform* tile = &background.transform();
    item.glow = &Widgets::CreateImage(scene, "Glow", tile,
                                      {.rect = ScreenKit::TopRow({320.f, 320.f}, -16.f),
                                       .sprite = "circle",
                                       .color = {1.f, 0.95f, 0.6f, 0.35f},
                                       .raycastTarget = false})
                     .gameObject();
    // The glow is 30 larger and starts 15 higher, so the picture sits in its middle.
    item.visual = &ScreenKit::Icon(scene, "Visual", tile, ScreenKit::TopRow({290.f, 290.f}, -31.f), "");
    // The name between the picture and the button, clear of both.
    item.titleTxt = &ScreenKit::Label(scene, "TitleTxt", tile, Bottom({420.f, 56.f}, 126.f), "", 44.f);
    item.selectionFrame = &ScreenKit::Highlight(scene, "SelectionFrame", tile, 6.f).gameObject();
    item.purchaseButton = &Widgets::CreateButton(scene, "PurchaseBtn", tile,
                                                 {.rect = {.size = {360.f, 100.f},
                                                           .position = {0.f, 20.f},
                                                           .anchorMin = {0.5f, 0.f},
                                                           .anchorMax = {0.5f, 0.f},
                                                           .pivot = {0.5f, 0.f}},
                                                  .sprite = "btn_blue"});
    ScreenKit::Icon(scene, "Gem", &item.purchaseButton->transform(),
                    {.size = {70.f, 70.f}, .position = {-110.f, 0.f}}, "gem");
    item.priceTxt = &ScreenKit::Label(scene, "PriceTxt", &item.purchaseButton->transform(),
                                      {.size = {220.f, 90.f}, .position = {40.f, 0.f}}, "", 48.f);
    // The lock has no field of its own; SetState finds it by this name, so the two must be changed
    // together.
    ScreenKit::Icon(scene, "Lock", tile, {.size = {110.f, 110.f}, .position = {0.f, 60.f}}, "lock");
    item.selectionBtn = &Widgets::CreateButton(scene, "SelectionBtn", tile,
                                               {.rect = {.size = {360.f, 100.f},
                                                         .position = {0.f, 20.f},
                                                         .anchorMin = {0.5f, 0.f},
                                                         .anchorMax = {0.5f, 0.f},
                                                         .pivot = {0.5f, 0.f}},
                                                .sprite = "btn_green"});
    item.selectionTxt = &ScreenKit::Label(scene, "SelectionTxt", &item.selectionBtn->transform(),
                                          engine::RectDef::Stretch(), "shop.select", 48.f);
    // The callbacks hold a reference to the item, so the buttons must not outlive it. They are
    // children of its object.
    item.purchaseButton->AddListener([&item](engine::Button&) { item.PurchaseHandler(); });
    // The price is greyed while the gems fall short; a tap says so.
    item.purchaseButton->SetRefusedListener(
        [](engine::Button& b) { RefusalNote::Refuse(b, "refusal.notEnoughGems"); });
    item.selectionBtn->AddListener([&item](engine::Button&) { item.SelectHandler(); });
    return item;
}

void EnvironmentItem::SetSprite(const std::string& name, const engine::Sprite* sprite) {
    if (visual) visual->SetSprite(sprite);
    // Drops the first 3 and the last 7 characters to get the key: a name of 16 characters keeps
    // the 6 from position 3 on. With 10 or fewer nothing would be left, so the title is empty.
    title = name.size() > 10 ? name.substr(3, name.size() - 10) : std::string();
    if (titleTxt) LocalText::Show(*titleTxt, "arena." + title);
}

void EnvironmentItem::SetState(int value) {
    state_ = value;
    // A selected arena counts as bought too, so the lock and the price show only for kLocked.
    const bool bought = value != kLocked;
    if (background)
        background->color = bought ? ScreenKit::kRowColor : ScreenKit::kRowColor * glm::vec4(1, 1, 1, 0.5f);
    // A locked arena shows as a dim silhouette of its picture.
    if (visual) visual->color = bought ? glm::vec4(1.f) : glm::vec4(0.35f, 0.38f, 0.45f, 0.7f);
    if (selectionFrame) selectionFrame->SetActive(value == kSelected);
    if (glow) glow->SetActive(bought);
    if (purchaseButton) purchaseButton->gameObject().SetActive(!bought);
    if (engine::Transform* lock = transform().Find("Lock")) lock->gameObject().SetActive(!bought);
    if (selectionBtn) {
        selectionBtn->gameObject().SetActive(bought);
        // Only a bought arena that is not in use can be tapped; the selected one keeps its button
        // as a label.
        selectionBtn->SetInteractable(value == kBought);
    }
    if (selectionTxt) LocalText::Show(*selectionTxt, value == kSelected ? "shop.selected" : "shop.select");
    if (!bought) {
        // The price is looked up only while locked, and Refresh relies on it. SetState does not
        // update whether the button can be pressed, so call Refresh afterwards.
        price = Economy::GetEnvironmentPrice(index);
        if (priceTxt) priceTxt->SetText(std::to_string(price));
    }
}

void EnvironmentItem::Refresh() {
    const Gamification* g = Gamification::Instance;
    // Having exactly the price is enough: with 50 gems and a price of 50 the button is active,
    // with 49 it is refused and a tap brings up the note.
    if (state_ == kLocked && purchaseButton && g) purchaseButton->SetInteractable(g->gem() >= price);
}

// Gems may have changed while the tile was hidden, so the price button is checked again each time
// it is shown.
void EnvironmentItem::OnEnable() {
    Refresh();
}

// The result is not checked here and the tile stays as it is; a successful purchase shows once
// SetState is called with the new state.
void EnvironmentItem::PurchaseHandler() {
    if (Gamification::Instance) Gamification::Instance->UnlockEnvironment(index);
}

void EnvironmentItem::SelectHandler() {
    if (Gamification::Instance) Gamification::Instance->ChangeEnvironment(index);
    // The sound and the haptic tap follow every accepted press, even when there is no Gamification
    // to change the arena.
    EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
    Utilities::Haptic(HapticImpact::Light);
}

}  // namespace Tavrin
