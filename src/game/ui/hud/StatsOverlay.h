#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class App;
class Renderer;
class Text;
}  // namespace engine

namespace Tavrin {

/// What the last frames cost: the renderer's counts and the wall-clock time of a frame.
struct FrameFigures {
    int drawCalls = 0;
    long triangles = 0;
    /// From one frame's start to the next (what the player feels, pacing included).
    double frameMs = 0.0;
    /// From a frame's start to the end of its drawing: the part of the frame budget in use.
    double workMs = 0.0;
    double residentMb = 0.0;
};

/// The development overlay of --stats: draw calls, triangles and frame times along the top edge of the
/// interface, refreshed twice a second, and a summary of the whole run for the console. The measurements live
/// outside the scene, so they carry on across scene reloads; the label is made again in each new scene.
class StatsOverlay : public engine::Component {
  public:
    /// Starts measuring the frames of app as drawn by renderer, and shows the label in each of its scenes.
    static void Install(engine::App& app, engine::Renderer& renderer);
    /// The figures shown now (averages over the last half second).
    static const FrameFigures& shown();
    /// The label's text for a set of figures.
    static std::string Describe(const FrameFigures& figures);
    /// One line about the whole run after its first second: peak draw calls and triangles, mean and worst
    /// frame and work times, resident memory after start-up.
    static void Report(std::ostream& out);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static void FrameStarted(engine::App& app);
    static void FrameDrawn(engine::Renderer& renderer);

    engine::ObjectRef<engine::Text> text_;
    long shownVersion_ = -1;
};

}  // namespace Tavrin
