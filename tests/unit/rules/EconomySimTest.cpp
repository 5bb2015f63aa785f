/*
 * Operates the economy simulator through its buttons, addressed by name, and reads back its
 * counters and texts. The steps form one continuous game: gold and purchases carry over, so moving
 * a button press changes the later numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/meta/EconomySim.h"

namespace Tavrin {
namespace {

using EconomySimTest = FreshStart;

TEST_F(EconomySimTest, PlaysTheFirstLevels) {
    engine::Scene scene;
    EconomySim& sim = scene.CreateObject("EconomySim").AddComponent<EconomySim>();
    // One frame runs before the first texts are read; after that, results are read straight after
    // a button.
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(sim.outputText,
              "levelStartClickCount : 1\nmaxLevelClickCount : 1\nlevelClickCount : 0\nclickCount : 0\n"
              "referenceClickCount : 2\nmaxLevelEarning : 80\n");
    EXPECT_EQ(sim.purchaseCostText, "20");

    sim.ButtonHandler("PurchaseBtn");  // no gold yet
    EXPECT_EQ(sim.purchaseCount, 0);
    // log2(12.5) is about 3.64 and rounds to 4, so 5 x 16 = 80 and half of it is 40.
    sim.ButtonHandler("PlayBtn");  // half of 5 x 2^round(log2(25 / 2))
    EXPECT_EQ(sim.goldText, "40");
    sim.ButtonHandler("PurchaseBtn");  // one card completes level 1
    EXPECT_EQ(sim.playerLevelText, "Player Level 2");
    EXPECT_EQ(sim.clickCountText, "Click Count 1");
    EXPECT_EQ(sim.levelStartPurchaseCount, 2);
    EXPECT_EQ(sim.gold, 20);

    // 20 gold left plus 40 earned, less 25 and 32, leaves 3.
    sim.ButtonHandler("PlayBtn");
    sim.ButtonHandler("PurchaseBtn");  // 25
    sim.ButtonHandler("PurchaseBtn");  // 32: the second card of level 2
    EXPECT_EQ(sim.gold, 3);
    EXPECT_EQ(sim.playerLevel, 3);
    EXPECT_EQ(sim.levelStartPurchaseCount, 4);
    EXPECT_EQ(sim.referenceClickCount(), 7);
    EXPECT_EQ(sim.maxLevelEarning(), 160);

    // This button must leave the gold alone.
    sim.ButtonHandler("SettingsBtn");
    EXPECT_EQ(sim.gold, 3);
}

}  // namespace
}  // namespace Tavrin
