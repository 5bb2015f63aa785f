/*
 * Builds one feed line, words and colours it, and slides it to its row. Show hands LineText to
 * LocalText as a function and picks the backing colour; Move touches only the position, so the two
 * can be called in either order.
 */
#include "game/ui/hud/Announce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/arena/Player.h"
#include "game/frame/Extensions.h"
#include "game/frame/Texts.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/kit/LocalText.h"

namespace Tavrin {

Announce& Announce::Build(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::Image& back =
        Widgets::CreateImage(scene, "Announce", parent,
                             {.rect = {.size = {760.f, 60.f}}, .color = kLineColor, .raycastTarget = false});
    // The component sits on the background's own object with the label as its child, so moving or
    // hiding that object takes the whole line along.
    Announce& line = back.gameObject().AddComponent<Announce>();
    line.background = &back;
    line.labelTxt = &Widgets::CreateText(
        scene, "LabelTxt", &back.transform(),
        {.rect = engine::RectDef::Stretch(), .fontSize = 36.f, .wrap = false, .outline = kArenaTextOutline});
    return line;
}

std::string Announce::LineText(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                               EliminationType type) const {
    // The user's own name is the language's word for "you"; the rivals' nicknames stay as authored.
    const auto shown = [](const std::string& name) {
        return name == Player::kNickname ? Texts::Get("player.you") : name;
    };
    const std::string victim = "<color=#" + Extensions::Hex(colors[2]) + ">" + shown(eliminated) + "</color>";
    // Only a Defeat names both sides. If a rival falls, the eliminator is written in colors[1] and
    // the victim in colors[2]; if the user falls, the eliminator takes colors[0]. Other types name
    // the victim alone.
    if (type == EliminationType::Defeat)
        return Texts::Format("feed.defeat",
                             {{"eliminator", "<color=#" + Extensions::Hex(colors[isPlayer ? 0 : 1]) + ">" +
                                                 shown(eliminator) + "</color>"},
                              {"victim", victim}});
    return Texts::Format(isPlayer ? "feed.userOut" : "feed.out", {{"victim", victim}});
}

void Announce::Show(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                    EliminationType type) {
    // The names are captured by copy, so the function does not depend on the caller's strings.
    if (labelTxt)
        LocalText::Show(*labelTxt, [this, eliminator, eliminated, isPlayer, type] {
            return LineText(eliminator, eliminated, isPlayer, type);
        });
    // A line about the user is backed in its own colour, so the player finds it at a glance.
    const bool aboutUser = isPlayer || eliminator == Player::kNickname;
    // Both cases assign a colour because lines are reused: a pooled line would otherwise keep the
    // colour of its last message.
    if (background) background->color = aboutUser ? kUserLineColor : kLineColor;
}

void Announce::Move(float position) {
    engine::Tweener& tweener = engine::Tweener::For(scene());
    // Cancelling first leaves a single slide in charge of y when the rows shift again before the
    // last one is done.
    tweener.Cancel(gameObject());
    tweener.MoveLocalY(transform(), position, kSlideSeconds).SetEase("linear");
}

}  // namespace Tavrin
