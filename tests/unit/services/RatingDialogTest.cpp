/*
 * Answers the rating dialog once with four stars and once with the later button, then checks the
 * stored answer, the flags and the closing. Both passes start alike because the key that marks the
 * dialog as shown is deleted first.
 */
#include <string>

#include "ServiceScene.h"
#include "game/frame/Utilities.h"
#include "game/ui/popups/RatingDialog.h"

namespace {

using namespace Tavrin;
using RatingPrompt = ServiceScene;

TEST_F(RatingPrompt, AskedOnceTheAnswerIsStoredAndTheFlagsStopItComingBack) {
    struct Case {
        std::string button;
        int answer;
    };
    for (const Case& c : {Case{"RatingStar4Btn", 4}, Case{RatingDialog::kLaterButton, 0}}) {
        store().DeleteKey(Config::kDidShowRatingViewKey);
        Config::shallShowRatingView = true;
        Utilities::ShowRatingView();
        app_->RunFrame();
        ASSERT_TRUE(Shown("RatingDialog"));
        engine::Button& oneStar = *Find("RatingStar1Btn")->GetComponent<engine::Button>();
        EXPECT_FALSE(Config::shallShowRatingView);
        EXPECT_TRUE(Config::didShowRatingView()) << "shown once: the next league completion asks no more";
        Tap(c.button);
        // The default of -1 tells a missing answer from the 0 that the later button stores.
        EXPECT_EQ(store().GetInt(InGameReviewService::kAnswerKey, -1), c.answer) << c.button;
        // Clicked through the reference taken earlier, since Tap would first require the button to
        // be shown.
        oneStar.Click();
        EXPECT_EQ(store().GetInt(InGameReviewService::kAnswerKey, -1), c.answer) << "one answer a request";
        Run(RatingDialog::kThanksSeconds + 0.1f);
        EXPECT_FALSE(Shown("RatingDialog"));
    }
    EXPECT_EQ(analytics_->designEvents.back(), "UIActions:DidShowRatingView");
}

}  // namespace
