#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Widgets.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The shared look of the screens between matches: a dimmed backdrop that closes the screen when tapped, a
/// framed panel with its title and close button, list rows, labels, buttons and the bounce of a claimable
/// item. Every screen is drawn with these, so they read as one game.
class ScreenKit {
  public:
    static constexpr glm::vec4 kPanelColor{0.16f, 0.2f, 0.34f, 1.f};
    static constexpr glm::vec4 kRowColor{0.24f, 0.3f, 0.48f, 1.f};
    static constexpr glm::vec4 kRowHighlight{0.98f, 0.76f, 0.22f, 1.f};
    static constexpr glm::vec4 kGold{0.98f, 0.85f, 0.35f, 1.f};
    static constexpr glm::vec4 kMuted{0.72f, 0.78f, 0.9f, 1.f};
    /// What a locked item is drawn with.
    static constexpr glm::vec4 kLockedTint{0.f, 0.f, 0.f, 0.28f};
    static constexpr const char* kBounceClip = "Bounce";

    /// A full-screen root, hidden until shown, with a dim backdrop button "CloseBackgroundBtn" (or a plain
    /// dim image when the backdrop must not close).
    static engine::RectTransform& Root(engine::Scene& scene, const std::string& name,
                                       engine::Transform* canvas, bool backdropCloses = true);
    /// A framed panel centred at position, with a title bar and a "CloseBtn" at its top right corner.
    /// Titles, labels and button labels are ids of the text tables (empty: none yet).
    static engine::RectTransform& Panel(engine::Scene& scene, engine::Transform* parent, glm::vec2 size,
                                        glm::vec2 position, const std::string& titleId);
    static engine::Text& Label(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const engine::RectDef& rect, const std::string& textId, float size,
                               glm::vec4 color = glm::vec4(1.f),
                               engine::TextAlign align = engine::TextAlign::MiddleCenter);
    static engine::Image& Icon(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const engine::RectDef& rect, const std::string& sprite);
    static engine::Button& Button(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                  const engine::RectDef& rect, const std::string& labelId,
                                  const std::string& sprite = "btn_green", float labelSize = 48.f);
    /// A list window filling the rectangle, its content hanging from the top and its origin on its top edge.
    static engine::ScrollRect& List(engine::Scene& scene, engine::Transform* parent,
                                    const engine::RectDef& rect);
    /// A gold frame over its parent, out by outset on every side (the picked row, today's day), taking no
    /// touches.
    static engine::Image& Highlight(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                    float outset = 0.f);
    /// A small red count bubble at the top right of its parent, hidden.
    static engine::Image& Badge(engine::Scene& scene, engine::Transform* parent, engine::Text** countTxt);
    /// Makes the object bounce gently on the clip kBounceClip (a claimable item); the player it adds.
    static engine::AnimationPlayer& AddBounce(engine::GameObject& object);
    /// Starts or stops the bounce, at rest size when stopped.
    static void SetBouncing(engine::AnimationPlayer* bounce, bool on);
    /// A full-height list screen: the backdrop named `name`, the framed panel titled `titleId` and its
    /// scrolling list; the screen's component goes on `root`.
    struct ListScreen {
        engine::RectTransform& root;
        engine::RectTransform& panel;
        engine::ScrollRect& list;
    };
    static ListScreen BuildListScreen(engine::Scene& scene, const std::string& name,
                                      engine::Transform* canvas, const std::string& titleId);
    /// A rectangle anchored at the top centre of its parent, pivot on its top edge.
    static engine::RectDef TopRow(glm::vec2 size, float y);
};

}  // namespace Tavrin
