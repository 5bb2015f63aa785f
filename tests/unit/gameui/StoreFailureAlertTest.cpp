/*
 * Builds the alert shown when the store cannot be written, and checks that it displays the given
 * reason unchanged and that a click on its button calls the close callback once.
 */
#include <gtest/gtest.h>

#include <string>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/StoreFailureAlert.h"

using StoreFailureAlertTest = FreshStart;

TEST_F(StoreFailureAlertTest, ShowsTheReasonAndItsButtonClosesTheGame) {
    engine::Scene scene;
    int closed = 0;
    const std::string reason = "store /d/prefs.sqlite: cannot write \"Gold\": database or disk is full";
    // The callback only counts, so the test goes on after the click.
    Tavrin::StoreFailureAlert::Build(scene, reason, [&closed] { ++closed; });
    engine::GameObject* text = scene.Find("ReasonTxt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), reason);
    engine::GameObject* button = scene.Find("CloseBtn");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(closed, 1);
}
