#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/platform/PointerInput.h"
#include "engine/render/Quad2D.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic;
class RectTransform;
class Scene;
class Transform;

/// One object under the pointer, from a hit test.
struct UiHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    const std::string& tag() const;
};

/// The root of the interface: authored as a 1080 x 1920 rectangle and scaled to fill the window's safe area,
/// as a canvas scaler does: the side that limits the reference keeps its length and the other grows to the
/// window's shape, so objects anchored to an edge follow that edge (see ScaledCanvas). Its objects are drawn
/// in tree order, children over parents and later siblings over earlier ones. Canvas pixels run from the top
/// left, y down, as pointer events give them. The canvas's own world space has 100 canvas pixels to a world
/// unit, centred on the canvas's object, so objects moved "in world space" keep sensible sizes. Each frame
/// the main canvas takes the pointer events queued in PointerInput and hands them to the objects under the
/// pointer.
class Canvas : public Component {
  public:
    /// The authored size; a canvas on a screen of another shape is larger along one side.
    static constexpr glm::vec2 kSize{1080.f, 1920.f};
    static constexpr float kPixelsPerWorldUnit = 100.f;
    /// Pixels a press must move before it becomes a drag.
    static constexpr float kDragThreshold = 10.f;

    /// The first canvas alive that is not an overlay, or nullptr.
    static Canvas* main() { return main_; }
    /// The overlay canvas, drawn over the main one, or nullptr.
    static Canvas* overlay() { return overlay_; }
    /// A new interface object with its rectangle transform, under parent (or at the scene root).
    static RectTransform& CreateObject(Scene& scene, const std::string& name, Transform* parent);

    glm::vec2 size() const { return size_; }
    /// Lays the interface out for a canvas of this size (the renderer's safe area scaled); anchored objects
    /// keep their offsets from their anchors. Canvases made later start at the size last set.
    void Resize(glm::vec2 size);
    RectTransform& rectTransform() const;

    glm::vec3 CanvasToWorld(glm::vec2 canvasPixel) const;
    glm::vec2 WorldToCanvas(glm::vec3 world) const;
    /// Canvas pixels to the local space of a rectangle (its pivot at 0, y up), as a drag moves a card.
    glm::vec2 CanvasToLocal(const RectTransform& rect, glm::vec2 canvasPixel) const;
    /// The rectangle's box in canvas pixels (axis-aligned bounds of its corners).
    UiRect CanvasBounds(const RectTransform& rect) const;

    /// Every object whose graphic takes hits at that point, topmost first.
    void RaycastAll(glm::vec2 canvasPixel, std::vector<UiHit>& out) const;

    /// One pointer event, as if the window had queued it.
    void HandlePointer(const PointerEvent& event);
    void AddListener(PointerListener* listener);
    void RemoveListener(PointerListener* listener);
    bool isPointerDown() const { return pressed_; }
    /// Makes this canvas the overlay: drawn over the main canvas but never main itself, so it takes no
    /// pointer events and nothing that looks for the interface (scripts, the bot, hit tests) finds it.
    void MakeOverlay();
    /// Makes this canvas the main one in place of the one there (a screen that replaces the whole interface
    /// while the scene of the old one lives on).
    void MakeMain();

    /// The quads of this frame, in drawing order (the buffer is reused from frame to frame).
    std::vector<Quad2D>& BuildQuads();
    /// Where each graphic's quads start in the last BuildQuads, ascending.
    const std::vector<uint32_t>& graphicStarts() const { return graphicStarts_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Found {
        PointerHandler* handler = nullptr;
        Component* component = nullptr;
    };
    struct Drawn {
        Graphic* graphic;
        UiRect clip;
        bool clipped;
        glm::vec3 round;  // centre and radius of a round mask above, radius 0 for none
        float alpha;      // of the canvas groups above
        bool hits;        // no canvas group above keeps it out of hit tests
    };
    enum class Want { Press, Drag, Scroll };
    static Found FindHandler(GameObject* from, Want want);
    void Collect(Transform& t, const UiRect* clip, glm::vec3 round, float alpha, bool hits,
                 std::vector<Drawn>& out) const;
    bool Alive(const Found& f) const;
    UiRect MeasureBounds(const RectTransform& rect) const;

    static inline Canvas* main_ = nullptr;
    static inline Canvas* overlay_ = nullptr;
    static inline glm::vec2 lastSize_ = kSize;
    bool isOverlay_ = false;
    glm::vec2 size_ = kSize;
    mutable RectTransform* rect_ = nullptr;
    std::vector<Quad2D> quads_;
    std::vector<uint32_t> graphicStarts_;
    mutable std::vector<Drawn> drawn_;
    mutable std::vector<UiHit> hits_;
    std::vector<PointerListener*> listeners_;

    bool pressed_ = false;
    PointerEventData data_;
    Found press_;
    Found drag_;
    bool dragTaken_ = false;
};

}  // namespace engine
