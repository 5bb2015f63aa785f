#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/scene/ScriptParser.h"

namespace engine {
class App;
class GameObject;
class ManualClock;
class Scene;
}  // namespace engine

namespace Tavrin {

/// Plays an automation script in frame time, from outside the scene (an App frame hook), so it goes on
/// across a scene reload. Touches go through the pointer queue like a finger's. A failed expectation or an
/// impossible command prints "line N: reason" and quits the app with 1.
class ScriptRunner {
  public:
    /// Saves the window's last frame; empty when there is no window.
    using Screenshot = std::function<bool(const std::string& file)>;

    /// Where the joystick command puts its thumb, in canvas pixels.
    static constexpr float kThumbX = 540.f;
    static constexpr float kThumbY = 1500.f;
    /// Moves of a drag-object between its press and its release, one a frame.
    static constexpr int kDragSteps = 8;

    ScriptRunner(std::vector<ScriptCommand> commands, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }
    /// Quits with 0 once the script has run out; a window run keeps going for the person instead.
    void SetQuitAtEnd(bool quit) { quitAtEnd_ = quit; }
    /// Adds the frame hook; the runner must outlive the app's run.
    void Attach(engine::App& app);
    /// Reads a script file and attaches a runner that the app keeps; false (with the reason on err) when the
    /// file cannot be read or has a bad line. Headless runs quit when the script runs out.
    static bool AttachFile(const std::string& file, engine::App& app, Screenshot screenshot,
                           std::ostream& out, std::ostream& err);

    /// One frame: runs commands until one of them waits.
    void Step(engine::App& app);
    bool finished() const { return next_ >= commands_.size() && !holding_; }

    /// Every active object under the canvases as JSON lines: name, tag, rect, text.
    static std::string DumpUi(engine::Scene& scene);
    /// The match and the profile under the game's own names, as a JSON object.
    static std::string DumpState(engine::Scene& scene);
    /// The screens and pop-ups shown on the main canvas, in drawing order.
    static std::vector<std::string> ShownScreens();

  private:
    /// Runs one command; false when it must wait for later frames.
    bool Run(const ScriptCommand& c, engine::App& app);
    void Fail(engine::App& app, int line, const std::string& reason);
    void TickClock();
    /// Listens on the sound channel of the bus now standing (a reload makes a new one).
    void ListenToSounds();

    std::vector<ScriptCommand> commands_;
    std::ostream& out_;
    std::ostream& err_;
    Screenshot screenshot_;
    bool quitAtEnd_ = true;
    size_t next_ = 0;
    // A command in progress.
    bool started_ = false;
    double until_ = 0.0;
    long framesLeft_ = 0;
    bool holding_ = false;
    // A drag-object in progress: its ends and the moves made so far.
    glm::vec2 dragFrom_{0.f};
    glm::vec2 dragTo_{0.f};
    int dragStep_ = 0;
    // The device clock the script moves; it follows the frames.
    engine::ManualClock* clock_ = nullptr;
    bool ownsClock_ = false;
    double clockCarry_ = 0.0;
    double lastTime_ = -1.0;
    // record-sounds: the file and the channel listened to.
    std::unique_ptr<std::ofstream> sounds_;
    const void* soundChannel_ = nullptr;
};

}  // namespace Tavrin
