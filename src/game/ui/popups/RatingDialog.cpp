/*
 * Builds the rating prompt and runs it by polling the review service. Build lays out the hidden
 * dialog, and Awake ties each button to Answer with its number of stars. Update opens the dialog
 * when the service requests it; Answer hands the number to the service and sets a closing time,
 * which a later Update acts on. A closing time below zero means that no answer has been given yet.
 */
#include "game/ui/popups/RatingDialog.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/services/InGameReviewService.h"

namespace Tavrin {
namespace {

// Null when the current review service is of another kind; Answer and Update then leave the prompt
// alone.
InGameReviewService* Service() {
    return dynamic_cast<InGameReviewService*>(&engine::ReviewService::Current());
}

}  // namespace

RatingDialog& RatingDialog::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    // The component is added before its buttons exist, yet Awake looks for them below the root.
    // The batch therefore spans the whole build, up to the return.
    engine::Scene::Batch batch(scene);
    // The root stays active to watch for a request; the backdrop under it is what shows.
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "RatingPrompt", canvas, engine::RectDef::Stretch());
    RatingDialog& rating = root.gameObject().AddComponent<RatingDialog>();
    engine::Image& backdrop =
        Widgets::CreateImage(scene, "RatingDialog", &root.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.f, 0.f, 0.f, 0.6f}});
    engine::Image& panel = Widgets::CreateImage(
        scene, "RatingPanel", &backdrop.transform(),
        {.rect = {.size = {900.f, 760.f}}, .sprite = "panel", .type = engine::ImageType::Sliced});
    engine::Transform* body = &panel.transform();
    Widgets::CreateImage(scene, "RatingIcon", body,
                         {.rect = {.size = {200.f, 200.f}, .position = {0.f, 300.f}},
                          .sprite = "trophy",
                          .raycastTarget = false});
    Widgets::CreateText(scene, "RatingTitleTxt", body,
                        {.rect = {.size = {820.f, 200.f}, .position = {0.f, 120.f}},
                         .textId = "rating.question",
                         .fontSize = 60.f,
                         .color = {0.25f, 0.18f, 0.1f, 1.f}});
    // The stars sit 160 apart around the middle, at x = -320, -160, 0, 160 and 320. Their names
    // count from 1, and Awake reads the number back from the name.
    for (int i = 0; i < 5; ++i) {
        engine::Button& star =
            Widgets::CreateButton(scene, "RatingStar" + std::to_string(i + 1) + "Btn", body,
                                  {.rect = {.size = {140.f, 140.f}, .position = {(i - 2) * 160.f, -60.f}},
                                   .sprite = "star_empty",
                                   .type = engine::ImageType::Simple});
        rating.stars[static_cast<size_t>(i)] = star.gameObject().GetComponent<engine::Image>();
    }
    // The thanks text built next takes the same place, so one of the two has to be hidden at a
    // time.
    rating.later = &Widgets::CreateButton(scene, kLaterButton, body,
                                          {.rect = {.size = {420.f, 130.f}, .position = {0.f, -260.f}},
                                           .sprite = "btn_grey",
                                           .labelId = "rating.later",
                                           .labelSize = 48.f})
                        .gameObject();
    engine::Text& thanks = Widgets::CreateText(scene, "RatingThanksTxt", body,
                                               {.rect = {.size = {820.f, 130.f}, .position = {0.f, -260.f}},
                                                .textId = "rating.thanks",
                                                .fontSize = 56.f,
                                                .color = {0.2f, 0.55f, 0.2f, 1.f}});
    thanks.gameObject().SetActive(false);
    rating.thanks = &thanks.gameObject();
    rating.dialog = &backdrop.gameObject();
    backdrop.gameObject().SetActive(false);
    return rating;
}

void RatingDialog::Awake() {
    std::vector<engine::Button*> buttons;
    gameObject().GetComponentsInChildren<engine::Button>(buttons, true);
    for (engine::Button* button : buttons) {
        const std::string& name = button->gameObject().name;
        // The character after the "RatingStar" prefix is the count: "RatingStar4Btn" gives '4' -
        // '0' = 4. This works for a single digit, and another button added below the root would
        // need its own case here.
        const int stars = name == kLaterButton ? 0 : name[std::string("RatingStar").size()] - '0';
        button->AddListener([this, stars](engine::Button&) { Answer(stars); });
    }
}

void RatingDialog::Answer(int given) {
    InGameReviewService* service = Service();
    // A closing time already set means the player has answered, so further taps during the thanks
    // are ignored.
    if (!service || closeAt_ >= 0.f) return;
    service->Answer(given);
    // With 3 given, indices 0 to 2 are lit; with 0, from the "later" button, none is.
    for (int i = 0; i < 5; ++i) stars[static_cast<size_t>(i)]->SetSprite(i < given ? "star" : "star_empty");
    // A star keeps the dialog up for kThanksSeconds; "later" sets the current time, so the next
    // Update closes it.
    closeAt_ = engine::Time::time + (given > 0 ? kThanksSeconds : 0.f);
    if (given > 0) {
        thanks->SetActive(true);
        later->SetActive(false);
    }
}

void RatingDialog::Update() {
    if (closeAt_ >= 0.f) {
        if (engine::Time::time < closeAt_) return;
        // Without this reset, Answer would ignore the taps of the next prompt.
        closeAt_ = -1.f;
        dialog->SetActive(false);
        return;
    }
    InGameReviewService* service = Service();
    // The test for an open dialog comes first: otherwise a request still standing would redo the
    // reset below on every frame.
    if (dialog->activeSelf() || !service || !service->isDialogRequested()) return;
    // The same objects serve the next prompt, so the lit stars, the thanks and the hidden "later"
    // button of the last answer are put back before it shows.
    for (engine::Image* star : stars) star->SetSprite("star_empty");
    thanks->SetActive(false);
    later->SetActive(true);
    dialog->SetActive(true);
}

}  // namespace Tavrin
