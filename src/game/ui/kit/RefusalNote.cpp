/*
 * Shows one short message bubble beside a component on the canvas and, for a refusal, also swings
 * that component and sends the refusal sound. The static calls go through Instance to Show, which
 * fills, sizes and places the bubble and starts the timers that Update runs down. Hide ends both
 * the message and the shake, whether the time ran out, the component's object went inactive or a
 * pointer went down. Awake must have run first, since it sets Instance and finds the canvas;
 * without an Instance the static calls do nothing.
 */
#include "game/ui/kit/RefusalNote.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"

namespace Tavrin {

namespace {

// Only the height lasts: Show replaces the width with one fitted to the message.
constexpr glm::vec2 kBubbleSize{620.f, 96.f};
// The sum of both sides, so the text box is 56 narrower and 12 lower than the bubble.
constexpr glm::vec2 kPadding{56.f, 12.f};
constexpr float kMinWidth = 240.f;
constexpr float kMaxWidth = 960.f;

}  // namespace

RefusalNote& RefusalNote::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = Widgets::CreateRect(scene, "RefusalNotes", canvas, {.size = {0.f, 0.f}});
    RefusalNote& note = root.gameObject().AddComponent<RefusalNote>();
    engine::Image& bubble = Widgets::CreateImage(scene, "RefusalNote", &root.transform(),
                                                 {.rect = {.size = kBubbleSize},
                                                  .sprite = "panel_dark",
                                                  .color = {0.08f, 0.1f, 0.2f, 0.94f},
                                                  .type = engine::ImageType::Sliced,
                                                  .raycastTarget = false});
    note.bubble = bubble.rectTransform();
    note.messageTxt = &Widgets::CreateText(scene, "RefusalTxt", &bubble.transform(),
                                           {.rect = {.size = kBubbleSize - kPadding},
                                            .fontSize = 40.f,
                                            .color = {1.f, 0.93f, 0.55f, 1.f},
                                            .wrap = false});
    // Only the bubble is switched off. The root with the component stays as it was, so the note
    // can still be called while nothing shows.
    bubble.gameObject().SetActive(false);
    return note;
}

void RefusalNote::Awake() {
    Instance = this;
    canvas_ = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas_) canvas_ = engine::Canvas::main();
    if (canvas_) canvas_->AddListener(this);
}

void RefusalNote::OnDestroy() {
    // Puts a thing caught in mid-swing back in its place, as no later Update will do it.
    StopShake();
    if (canvas_) canvas_->RemoveListener(this);
    canvas_ = nullptr;
    if (Instance == this) Instance = nullptr;
}

void RefusalNote::Refuse(engine::Component& near, const std::string& textId) {
    // The id is captured by value because LocalText keeps the source and calls it again when the
    // language changes, long after this call has returned.
    if (Instance)
        Instance->Show(
            near, [textId] { return Texts::Get(textId); }, true);
}

bool RefusalNote::RefuseTap(const std::string& textId) {
    // A false result also means that no note exists, so the caller knows the tap is still
    // unanswered.
    engine::Button* tapped = engine::Button::clicking();
    if (!tapped || !Instance) return false;
    Refuse(*tapped, textId);
    return true;
}

void RefusalNote::Tell(engine::Component& near, LocalText::Source text) {
    if (Instance) Instance->Show(near, std::move(text), false);
}

bool RefusalNote::isShown() const {
    return bubble && bubble->gameObject().activeInHierarchy();
}

std::string RefusalNote::shownText() const {
    std::string plain;
    if (isShown() && messageTxt) engine::RichText::Strip(messageTxt->text(), plain);
    return plain;
}

void RefusalNote::Show(engine::Component& near, LocalText::Source text, bool refusal) {
    engine::Canvas* canvas = canvas_;
    const auto* target = near.gameObject().GetComponent<engine::RectTransform>();
    const auto* root = gameObject().GetComponent<engine::RectTransform>();
    if (!canvas || !target || !root || !bubble || !messageTxt) return;
    // Must come before the rest position is read below. A second tap on a thing still swinging
    // would otherwise store the swung place as its rest, and the thing would creep sideways.
    StopShake();
    // As wide as its message.
    LocalText::Show(*messageTxt, std::move(text));
    engine::RectTransform* textRect = messageTxt->rectTransform();
    // Opens the text box to the widest before measuring, so the width the last message left does
    // not count. A preferred width of 500 gives a bubble of 556 and a text box of 500; one of 100
    // gives 156, raised to 240; one of 1000 is held at 960.
    if (textRect) textRect->SetSize({kMaxWidth, kBubbleSize.y - kPadding.y});
    const float width = std::clamp(messageTxt->preferredWidth() + kPadding.x, kMinWidth, kMaxWidth);
    bubble->SetSize({width, kBubbleSize.y});
    if (textRect) textRect->SetSize({width - kPadding.x, kBubbleSize.y - kPadding.y});
    // Above the tapped thing, or below it near the top of the screen; always whole on the screen.
    const engine::UiRect at = canvas->CanvasBounds(*target);
    const glm::vec2 size = canvas->size();
    const float half = kBubbleSize.y * 0.5f;
    // Canvas y grows downwards here. A thing whose top is at 500 gets the bubble's centre at 500 -
    // 18 - 48 = 434. With its top at 200 the centre would be 134 and the bubble's top 86, under
    // 150, so the bubble goes below.
    float y = at.min.y - kGap - half;
    if (y - half < 150.f) y = at.max().y + kGap + half;
    // Keeps 12 pixels free at either side. The clamp needs a canvas at least 24 wider than the
    // bubble, which is 984 for the widest.
    const float x = std::clamp(at.center().x, width * 0.5f + 12.f, size.x - width * 0.5f - 12.f);
    // The note's root is a point in the canvas's middle, so its local space is the bubble's anchored one.
    bubble->SetAnchoredPosition(canvas->CanvasToLocal(*root, {x, y}));
    bubble->gameObject().SetActive(true);
    near_ = &near.gameObject();
    showLeft_ = kShowSeconds;
    // A message from Tell ends here, without count, shake or sound. The early return above also
    // leaves the count alone, so refusals() counts only those that were put on the screen.
    if (!refusal) return;
    ++refusals_;
    shaken_ = &near.transform();
    shakenRest_ = near.transform().localPosition();
    shakeLeft_ = kShakeSeconds;
    if (EventManager::Instance) EventManager::Instance->SendEvent(SoundEventType::Refusal);
}

// Does no harm when nothing shakes, so Show, Hide and OnDestroy call it without asking.
void RefusalNote::StopShake() {
    if (engine::Transform* t = shaken_) t->SetLocalPosition(shakenRest_);
    shaken_ = nullptr;
    shakeLeft_ = 0.f;
}

void RefusalNote::Hide() {
    StopShake();
    showLeft_ = 0.f;
    near_ = nullptr;
    if (bubble && bubble->gameObject().activeSelf()) bubble->gameObject().SetActive(false);
}

void RefusalNote::Update() {
    const float dt = engine::Time::deltaTime;
    if (shakeLeft_ > 0.f) {
        shakeLeft_ -= dt;
        if (engine::Transform* t = shaken_; t && shakeLeft_ > 0.f) {
            // A few swings that die away, ending where it rests.
            const float done = kShakeSeconds - shakeLeft_;
            // The swing shrinks in a straight line with the time left: halfway, at 0.18 s, it
            // reaches at most 7 of the 14 pixels. At 11 swings a second, 0.36 s holds about four.
            const float swing = kShakeAmplitude * (shakeLeft_ / kShakeSeconds) *
                                std::sin(2.f * std::numbers::pi_v<float> * kShakeHertz * done);
            t->SetLocalPosition(shakenRest_ + glm::vec3(swing, 0.f, 0.f));
        } else {
            // Sets the exact rest position, since the last swing drawn is seldom at zero.
            StopShake();
        }
    }
    if (showLeft_ <= 0.f) return;
    showLeft_ -= dt;
    // The tapped thing's screen closed: the note goes with it rather than waiting over the next one.
    if (showLeft_ <= 0.f || !near_ || !near_->activeInHierarchy()) Hide();
}

}  // namespace Tavrin
