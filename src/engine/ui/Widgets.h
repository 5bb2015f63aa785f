#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class RectTransform;
class Scene;
class ScrollRect;
class Transform;

/// Where a widget sits in its parent: anchors, pivot, anchored position and size (the size delta).
struct RectDef {
    glm::vec2 size{100.f, 100.f};
    glm::vec2 position{0.f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};

    /// Fills the parent, inset by a margin on every side.
    static RectDef Stretch(float margin = 0.f) {
        return {{-2.f * margin, -2.f * margin}, {0.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}};
    }
};

struct ImageDef {
    RectDef rect{};
    std::string sprite{};  ///< empty: a plain rectangle in `color`
    glm::vec4 color{1.f};
    ImageType type = ImageType::Simple;
    float fillAmount = 1.f;
    bool preserveAspect = false;
    bool raycastTarget = true;
};

struct TextDef {
    RectDef rect{};
    std::string text{};
    std::string textId{};  ///< else a text of the game's tables, shown through Widgets::ShowTextId
    float fontSize = 40.f;
    glm::vec4 color{1.f};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool raycastTarget = false;  ///< labels let touches through to what is under them
    glm::vec4 outline{0.f};      ///< transparent: no outline
};

struct ButtonDef {
    RectDef rect{};
    std::string sprite = "btn_green";
    ImageType type = ImageType::Sliced;
    glm::vec4 color{1.f};
    std::string label{};    ///< empty: no label
    std::string labelId{};  ///< else a label from the game's tables, shown through Widgets::ShowTextId
    float labelSize = 56.f;
    glm::vec4 labelColor{1.f};
    bool interactable = true;
};

struct ScrollViewDef {
    RectDef rect{};
    float contentHeight = 0.f;  ///< the content hangs from the window's top edge, as wide as the window
    bool vertical = true;
    bool horizontal = false;
};

/// Builds interface objects from small definitions: `Widgets::CreateButton(scene, "BattleBtn", parent,
/// {.rect = {.size = {500, 160}, .position = {0, -650}}, .label = "Battle"})`.
class Widgets {
  public:
    /// Shows a text named by id on a text (the game installs how: its tables in the language in use);
    /// uninstalled, the id itself shows.
    using TextIdShower = std::function<void(Text&, const std::string&)>;
    static void ShowTextIdWith(TextIdShower shower);
    static void ShowTextId(Text& text, const std::string& id);

    static RectTransform& CreateRect(Scene& scene, const std::string& name, Transform* parent,
                                     const RectDef& def);
    static Image& CreateImage(Scene& scene, const std::string& name, Transform* parent, const ImageDef& def);
    static Text& CreateText(Scene& scene, const std::string& name, Transform* parent, const TextDef& def);
    /// A button with its image and, when labelled, a child "Label" text.
    static Button& CreateButton(Scene& scene, const std::string& name, Transform* parent,
                                const ButtonDef& def);
    /// A masked window (the scroll rect's object) with a child "Content" to put rows in.
    static ScrollRect& CreateScrollView(Scene& scene, const std::string& name, Transform* parent,
                                        const ScrollViewDef& def);
};

}  // namespace engine
