#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace Tavrin {

/// Keeps a text in the language in use: it makes the text from its source now, and again whenever the
/// language changes, so a switch in Settings reaches every text on the screen at once. A text that does not
/// fit its box shrinks, down to kMinScale of its size, then wraps.
class LocalText : public engine::Component {
  public:
    using Source = std::function<std::string()>;
    static constexpr float kMinScale = 0.55f;

    /// Makes the interface builders' text ids (engine::TextDef::textId) show through LocalText.
    static void Install();
    /// Shows the text of id on text.
    static LocalText& Show(engine::Text& text, std::string id);
    /// Shows what source makes on text (a text with values, or made of several texts).
    static LocalText& Show(engine::Text& text, Source source);

    void OnEnable() override { Refresh(false); }
    void LateUpdate() override { Refresh(false); }
    /// Remakes the text now, stale or not (its values changed).
    void Refresh(bool always = true);

  private:
    engine::Text* text_ = nullptr;
    Source source_;
    uint32_t shown_ = 0;
};

}  // namespace Tavrin
