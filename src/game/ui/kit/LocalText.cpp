/*
 * Ties a text to a source function, so that its wording can be fetched again when the generation
 * of Texts changes.
 */
#include "game/ui/kit/LocalText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Texts.h"

namespace Tavrin {

void LocalText::Install() {
    engine::Widgets::ShowTextIdWith([](engine::Text& text, const std::string& id) { Show(text, id); });
}

LocalText& LocalText::Show(engine::Text& text, std::string id) {
    return Show(text, [id = std::move(id)] { return Texts::Get(id); });
}

LocalText& LocalText::Show(engine::Text& text, Source source) {
    // A text shown again keeps its one LocalText and only has its source replaced.
    LocalText* local = text.gameObject().GetComponent<LocalText>();
    if (!local) local = &text.gameObject().AddComponent<LocalText>();
    local->text_ = &text;
    local->source_ = std::move(source);
    // A minimum size set beforehand is kept.
    if (text.minFontSize() <= 0.f) text.SetMinFontSize(text.fontSize() * kMinScale);
    local->Refresh();
    return *local;
}

void LocalText::Refresh(bool always) {
    // An unchanged generation means the wording is current, so the source is not run again unless
    // always is set.
    if (!text_ || !source_ || (!always && shown_ == Texts::generation())) return;
    shown_ = Texts::generation();
    text_->SetText(source_());
}

}  // namespace Tavrin
