/*
 * Plays the economy simulation through its screen, where clicks change the state and the labels
 * are read back, and then without a screen, as text written to a stream. In the first test the
 * clicks build on one another, so their order fixes each expected number.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/EconomySim.h"
#include "game/ui/screens/EconomySimView.h"

using namespace Tavrin;

namespace {

// Dereferences without a check, so the named object must exist and carry a button.
engine::Button& ButtonNamed(engine::Scene& scene, const std::string& name) {
    return *scene.Find(name)->GetComponent<engine::Button>();
}

}  // namespace

using EconomySimViewTest = FreshStart;

TEST_F(EconomySimViewTest, ItsButtonsPlayAndBuyAndTheLabelsFollow) {
    engine::Scene scene;
    EconomySimView& view = EconomySimView::Build(scene);
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(view.goldTxt->text(), "0");
    EXPECT_EQ(view.purchaseCostTxt->text(), "Purchase Cost 20");
    ButtonNamed(scene, "PurchaseBtn").Click();  // not affordable: nothing happens
    EXPECT_EQ(view.clickCountTxt->text(), "Click Count 0");
    ButtonNamed(scene, "PlayBtn").Click();  // half of 80
    EXPECT_EQ(view.goldTxt->text(), "40");
    ButtonNamed(scene, "PurchaseBtn").Click();  // 20 paid; one purchase completes level 1
    EXPECT_EQ(view.goldTxt->text(), "20");
    EXPECT_EQ(view.playerLevelTxt->text(), "Player Level 2");
    EXPECT_EQ(view.clickCountTxt->text(), "Click Count 1");
    // The line break in the searched text keeps 2 from matching the start of a longer number such
    // as 20.
    EXPECT_NE(view.outputTxt->text().find("levelStartClickCount : 2\n"), std::string::npos)
        << view.outputTxt->text();
}

TEST_F(EconomySimViewTest, HeadlessItPrintsTheStartAndEveryLevelReached) {
    std::ostringstream out;
    EconomySimView::Print(out, 10);
    const std::string text = out.str();
    // Each search starts just after the last hit, so the levels must appear in rising order. The "
    // |" after the number keeps level 1 from matching level 10.
    size_t at = 0;
    for (int level = 1; level <= 11; ++level) {
        const size_t found = text.find("Player Level " + std::to_string(level) + " |", at);
        ASSERT_NE(found, std::string::npos) << "level " << level;
        at = found + 1;
    }
    // Ten levels played give eleven headings, the start and each level reached, and no twelfth.
    EXPECT_EQ(text.find("Player Level 12"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(text.rfind("Player Level 1 | Click Count 0 | gold 0 | cost 20\n", 0), 0u);
}
