/*
 * Shows an economy simulator on a plain screen, or plays it without a screen and prints its
 * progress. Build creates the canvas, the simulator and the labels, and wires two buttons to it. A
 * press goes to the simulator under the button's object name, after which Refresh copies the
 * simulator's texts into the labels. Print drives the same ButtonHandler with the same two names,
 * so both forms go through the same rules.
 */
#include "game/ui/screens/EconomySimView.h"

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/meta/EconomySim.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

namespace {

// Expects the simulator's texts to be up to date, since it reads the ready-made strings and not
// the numbers behind them.
void PrintState(std::ostream& out, const EconomySim& sim) {
    out << sim.playerLevelText << " | " << sim.clickCountText << " | gold " << sim.goldText << " | cost "
        << sim.purchaseCostText << '\n'
        << sim.outputText << '\n';
}

}  // namespace

EconomySimView& EconomySimView::Build(engine::Scene& scene) {
    using engine::RectDef;
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& canvas = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
    canvas.gameObject().AddComponent<engine::Canvas>();
    Widgets::CreateImage(
        scene, "Background", &canvas.transform(),
        {.rect = RectDef::Stretch(), .color = ScreenKit::kPanelColor, .raycastTarget = false});
    // The simulator gets an object of its own outside the canvas, and the view reaches it through
    // a reference that Refresh and the listener test before use.
    engine::GameObject& holder = scene.CreateObject("EconomySim");
    EconomySim& sim = holder.AddComponent<EconomySim>();
    EconomySimView& view = canvas.gameObject().AddComponent<EconomySimView>();
    view.sim = &sim;
    engine::Transform* root = &canvas.transform();
    ScreenKit::Label(scene, "TitleTxt", root, ScreenKit::TopRow({1000.f, 120.f}, -60.f), "Economy Sim", 72.f,
                     ScreenKit::kGold);
    view.goldTxt =
        &ScreenKit::Label(scene, "GoldTxt", root, ScreenKit::TopRow({1000.f, 90.f}, -200.f), "", 64.f);
    view.playerLevelTxt =
        &ScreenKit::Label(scene, "PlayerLevelTxt", root, ScreenKit::TopRow({1000.f, 70.f}, -300.f), "", 50.f);
    view.clickCountTxt =
        &ScreenKit::Label(scene, "ClickCountTxt", root, ScreenKit::TopRow({1000.f, 70.f}, -380.f), "", 50.f);
    view.purchaseCostTxt =
        &ScreenKit::Label(scene, "PurchaseCostTxt", root, ScreenKit::TopRow({1000.f, 70.f}, -460.f), "", 50.f,
                          ScreenKit::kMuted);
    view.outputTxt = &ScreenKit::Label(scene, "OutputTxt", root, ScreenKit::TopRow({960.f, 600.f}, -580.f),
                                       "", 42.f, glm::vec4(1.f), engine::TextAlign::UpperLeft);
    const RectDef bottom{
        .size = {440.f, 170.f}, .anchorMin = {0.5f, 0.f}, .anchorMax = {0.5f, 0.f}, .pivot = {0.5f, 0.f}};
    RectDef left = bottom, right = bottom;
    // With a width of 440 and a centred pivot, the left button spans -460 to -20 and the right one
    // 20 to 460, leaving 40 between them.
    left.position = {-240.f, 160.f};
    right.position = {240.f, 160.f};
    for (engine::Button* b :
         {&ScreenKit::Button(scene, "PurchaseBtn", root, left, "Purchase", "btn_blue", 56.f),
          &ScreenKit::Button(scene, "PlayBtn", root, right, "Play", "btn_green", 56.f)}) {
        // The object name is the command the simulator receives, so renaming either button here
        // would cut it off from its action. Refresh must follow the handler, or the labels would
        // show the values from before the press.
        b->AddListener([&view](engine::Button& sender) {
            if (view.sim) view.sim->ButtonHandler(sender.gameObject().name);
            view.Refresh();
        });
    }
    return view;
}

// Build leaves the value labels empty; this puts in the first texts before a button is pressed.
void EconomySimView::Start() {
    Refresh();
}

void EconomySimView::Refresh() {
    if (!sim) return;
    if (goldTxt) goldTxt->SetText(sim->goldText);
    if (playerLevelTxt) playerLevelTxt->SetText(sim->playerLevelText);
    if (clickCountTxt) clickCountTxt->SetText(sim->clickCountText);
    if (purchaseCostTxt) purchaseCostTxt->SetText("Purchase Cost " + sim->purchaseCostText);
    if (outputTxt) outputTxt->SetText(sim->outputText);
}

void EconomySimView::Print(std::ostream& out, int levels) {
    // This simulator is a local object outside a scene, so its Start has to be called by hand
    // before its texts are read.
    EconomySim sim;
    sim.Start();
    PrintState(out, sim);
    // Every level takes a bounded number of plays: the earning grows with the level's prices.
    for (int step = 0; step < 1000000 && sim.playerLevel <= levels; ++step) {
        // The level is noted before the press so that a change can be seen after it; presses that
        // leave the level alone print nothing. The step limit ends the run even if the level stops
        // rising.
        const int level = sim.playerLevel;
        // Gold equal to the cost is enough to buy.
        sim.ButtonHandler(sim.gold >= sim.purchaseCost() ? "PurchaseBtn" : "PlayBtn");
        if (sim.playerLevel != level) PrintState(out, sim);
    }
}

}  // namespace Tavrin
