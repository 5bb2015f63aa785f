/*
 * Plays a parsed script against the running app, driven by a frame hook. Step calls Run for the
 * current command: true means it is finished and the next one may start in the same frame, false
 * means Run is called again for it in the next frame. Input is pushed as pointer and key events,
 * while checks and dumps read the scene directly. A failing command reports its line, ends the
 * script and quits with code 1. The runner also moves the device clock along with the frames when
 * it had to install one itself.
 */
#include "game/scene/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/DepthFirst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyInput.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/PointerInput.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameTags.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

namespace {

using Kind = ScriptCommand::Kind;

// The same point is given as window and as canvas position, so scripts speak in canvas pixels
// whatever the size of the window.
void Push(engine::PointerPhase phase, glm::vec2 at) {
    engine::PointerInput::Push({phase, 0, at, at});
}

/// Shown on screen: active, and no canvas group above has faded it out.
bool Visible(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // The walk starts at the object itself, so its own group counts as well as those above it. One
    // group at alpha 0 is enough to hide it.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>();
            group && group->alpha <= 0.f)
            return false;
    return true;
}

/// The first visible object of that name under the main canvas that passes `accept`.
template <typename Accept>
engine::GameObject* FindShown(const std::string& name, Accept&& accept) {
    engine::Canvas* canvas = engine::Canvas::main();
    if (!canvas) return nullptr;
    engine::GameObject* found = nullptr;
    // Children of an inactive object are skipped, as they cannot be active in the hierarchy.
    // `accept` is called last, only for visible objects with the right name, so a caller can also
    // use it to look at each candidate in turn, as expect-text does.
    engine::DepthFirst(canvas->transform(), [&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return engine::Walk::Past;
        if (o.name == name && Visible(o) && accept(o)) {
            found = &o;
            return engine::Walk::Stop;
        }
        return engine::Walk::Into;
    });
    return found;
}

bool Tappable(engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    return b && b->enabled() && b->interactable();
}

/// Why no object of that name can be tapped: none under the main canvas, none shown, or none that is an
/// interactable button.
std::string WhyNotTappable(const std::string& name) {
    // Meant for use after FindShown with Tappable has found nothing: the last message is reached
    // by elimination, not by a test of the button. The walk does not stop at the first match,
    // because a hidden object may share its name with a shown one.
    bool exists = false;
    bool shown = false;
    if (engine::Canvas* canvas = engine::Canvas::main()) {
        engine::DepthFirst(canvas->transform(), [&](engine::GameObject& o) {
            if (o.name == name) {
                exists = true;
                shown = shown || Visible(o);
            }
            return engine::Walk::Into;
        });
    }
    if (!exists) return "no object \"" + name + "\" on the screen";
    if (!shown) return "\"" + name + "\" is hidden";
    return "\"" + name + "\" is not interactable";
}

// Markup is stripped so that a script compares with the words a player reads. An object without a
// text gives an empty string.
std::string ShownText(engine::GameObject& o) {
    const engine::Text* text = o.GetComponentInChildren<engine::Text>();
    std::string plain;
    if (text) engine::RichText::Strip(text->text(), plain);
    return plain;
}

// A file that could not be opened also ends up here as a failed stream, so the one test at the end
// covers opening, writing and closing.
bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A full disk shows only when the buffer reaches the file.
    out.close();
    return !out.fail();
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::ostream& out, std::ostream& err)
    : commands_(std::move(commands)), out_(out), err_(err) {}

// The listener captures this runner, so it must not outlive it. If the event object has been
// replaced since, the stored pointer no longer matches and is only compared, not followed.
ScriptRunner::~ScriptRunner() {
    if (soundChannel_ && EventManager::soundEvent.get() == soundChannel_)
        EventManager::soundEvent->RemoveListener(this);
}

// Runs in every Step, since the game may create or replace the event object after recording was
// asked for. The comparison with soundChannel_ keeps one event object from getting the listener
// twice.
void ScriptRunner::ListenToSounds() {
    if (!sounds_ || !EventManager::soundEvent || EventManager::soundEvent.get() == soundChannel_) return;
    soundChannel_ = EventManager::soundEvent.get();
    // Each line is the number of audio frames played so far and the name of the event. The flush
    // after each line keeps the file current while the game runs.
    EventManager::soundEvent->AddListener(this, [this](SoundEventType type) {
        *sounds_ << engine::Audio::backend().framesPlayed() << ' ' << SoundEventTypeName(type) << std::endl;
    });
}

void ScriptRunner::Attach(engine::App& app) {
    // A device clock the script can move: the test's own when it set one, else one that follows the frames.
    clock_ = dynamic_cast<engine::ManualClock*>(&engine::Clock::Current());
    if (!clock_) {
        const engine::Clock& system = engine::Clock::Current();
        // Time and zone offset are taken over from the clock in use, so the switch causes no jump.
        // Both are read before SetCurrent replaces the clock that `system` refers to.
        const int64_t now = system.UtcSeconds();
        auto clock = std::make_unique<engine::ManualClock>(now, system.OffsetSecondsAt(now));
        // The plain pointer is kept because ownership moves to engine::Clock two steps further on.
        clock_ = clock.get();
        // Tells TickClock to move this clock with the frames. A clock that a test has set stays
        // under the test's control and moves here only by a clock command.
        ownsClock_ = true;
        engine::Clock::SetCurrent(std::move(clock));
    }
    // The hook holds a bare pointer to this runner, so whoever calls Attach must keep the runner
    // alive for as long as the app runs frames.
    app.AddFrameHook([this](engine::App& a) { Step(a); });
}

bool ScriptRunner::AttachFile(const std::string& file, engine::App& app, Screenshot screenshot,
                              std::ostream& out, std::ostream& err) {
    std::error_code noSuchFile;
    // Opening a folder as a stream succeeds on some systems and would then look like an empty
    // script. The error code overload does not throw for a missing path, which is left to the open
    // test below.
    if (std::filesystem::is_directory(file, noSuchFile)) {
        err << "grumbo: the script " << file << " is a folder, not a file\n";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        err << "grumbo: cannot read the script " << file << '\n';
        return false;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ScriptParser::Parse(in, commands, error)) {
        err << "grumbo: " << file << ": " << error << '\n';
        return false;
    }
    auto runner = std::make_shared<ScriptRunner>(std::move(commands), out, err);
    runner->SetScreenshot(std::move(screenshot));
    // Without a window the run ends with the script; with one the game stays open for the user
    // after the last command.
    runner->SetQuitAtEnd(app.headless());
    runner->Attach(app);
    // The app's hooks keep the runner alive as long as the app.
    app.AddFrameHook([runner](engine::App&) {});
    return true;
}

// The clock takes whole seconds only, so the fraction is carried over. With frames of 0.4 s the
// carry goes 0.4, 0.8, 1.2; at that point the clock advances by 1 and 0.2 stays, so no time is
// lost to rounding down.
void ScriptRunner::TickClock() {
    if (!ownsClock_) return;
    const double now = engine::Time::timeAsDouble;
    // A negative lastTime_ stands for no earlier frame, so there is no difference to add yet.
    if (lastTime_ >= 0.0) clockCarry_ += now - lastTime_;
    lastTime_ = now;
    const double whole = std::floor(clockCarry_);
    if (whole >= 1.0) {
        clock_->Advance(static_cast<int64_t>(whole));
        clockCarry_ -= whole;
    }
}

void ScriptRunner::Fail(engine::App& app, int line, const std::string& reason) {
    err_ << "line " << line << ": " << reason << std::endl;
    // Moving past the last command keeps a later Step from running the rest of the script. The
    // command list itself is left alone, because Run still holds a reference into it when this is
    // called.
    next_ = commands_.size();
    holding_ = false;
    app.Quit(1);
}

// Several commands can finish in one frame: "focus gained" followed by "prefs" and "tap" all start
// in the same Step, and the tap then ends it, as it waits for the next frame.
void ScriptRunner::Step(engine::App& app) {
    TickClock();
    ListenToSounds();
    while (next_ < commands_.size()) {
        if (!Run(commands_[next_], app)) return;
        // Checked before the index moves on, so that nothing after a quit or a failure is started.
        if (app.quitting()) return;
        ++next_;
        started_ = false;
    }
    // Reached only when the last command has reported that it is done, so a closing tap still gets
    // its frame to take effect.
    if (quitAtEnd_ && !app.quitting()) app.Quit(0);
}

// Has two halves: the first call for a command acts and sets up its state, later calls go through
// the switch on started_ and only carry on. A command that returns false in the lower half must
// therefore have its end condition in the upper one.
bool ScriptRunner::Run(const ScriptCommand& c, engine::App& app) {
    const double now = engine::Time::timeAsDouble;
    // Touches are handled in the frame's walk: what they cause is seen from the next frame on.
    if (started_) {
        switch (c.kind) {
            case Kind::Wait:
                return now >= until_;
            case Kind::Frames:
                // The starting frame is not counted down: "frames 3" returns false there, then the
                // count goes 2, 1, 0 and the command ends three frames later.
                return --framesLeft_ <= 0;
            case Kind::DragObject:
                // One Move is sent per frame, from step 1 up to kDragSteps, so t ends at 1 and the
                // last Move lies on the target before the pointer goes up.
                if (dragStep_ < kDragSteps) {
                    ++dragStep_;
                    const float t = static_cast<float>(dragStep_) / static_cast<float>(kDragSteps);
                    Push(engine::PointerPhase::Move, dragFrom_ + (dragTo_ - dragFrom_) * t);
                    return false;
                }
                // holding_ tells a release still to be sent from one already sent. Returning false
                // after the Up gives the game a frame to handle it before the next command looks
                // at the screen.
                if (holding_) {
                    Push(engine::PointerPhase::Up, dragTo_);
                    holding_ = false;
                    return false;
                }
                return true;
            case Kind::Joystick:
                // The pointer stays down without further moves until the time is over, then goes
                // up at the thumb's resting point in a frame of its own, as in a drag.
                if (now < until_) return false;
                if (holding_) {
                    Push(engine::PointerPhase::Up, {kThumbX, kThumbY});
                    holding_ = false;
                    return false;
                }
                return true;
            // Taps, presses, scrolls and keys end here: they returned false only to let one frame
            // pass.
            default:
                return true;
        }
    }
    // Step clears this when it moves on to the next command.
    started_ = true;
    switch (c.kind) {
        case Kind::Tap: {
            engine::GameObject* button = FindShown(c.name, Tappable);
            if (!button) {
                Fail(app, c.line, WhyNotTappable(c.name));
                return true;
            }
            const glm::vec2 at =
                engine::Canvas::main()->CanvasBounds(*button->GetComponent<engine::RectTransform>()).center();
            Push(engine::PointerPhase::Down, at);
            // Down and Up go out together at the same point, so the tap does not depend on the
            // length of a frame.
            Push(engine::PointerPhase::Up, at);
            return false;
        }
        case Kind::DragObject: {
            const auto shown = [](engine::GameObject&) { return true; };
            engine::GameObject* from = FindShown(c.name, shown);
            engine::GameObject* to = FindShown(c.target, shown);
            const auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
            const auto* toRect = to ? to->GetComponent<engine::RectTransform>() : nullptr;
            if (!fromRect || !toRect) {
                // When neither object can be used, the message names the first one.
                Fail(app, c.line, "\"" + (fromRect ? c.target : c.name) + "\" is not visible");
                return true;
            }
            // Both ends are fixed now, so an object that moves during the drag is not followed.
            dragFrom_ = engine::Canvas::main()->CanvasBounds(*fromRect).center();
            dragTo_ = engine::Canvas::main()->CanvasBounds(*toRect).center();
            dragStep_ = 0;
            holding_ = true;
            Push(engine::PointerPhase::Down, dragFrom_);
            return false;
        }
        case Kind::Press:
            Push(engine::PointerPhase::Down, c.point);
            return false;
        case Kind::Drag:
            Push(engine::PointerPhase::Move, c.point);
            return false;
        case Kind::Release:
            Push(engine::PointerPhase::Up, c.point);
            return false;
        case Kind::Scroll:
            engine::PointerInput::Push({.phase = engine::PointerPhase::Scroll,
                                        .window = c.point,
                                        .canvas = c.point,
                                        .scroll = c.notches});
            return false;
        case Kind::Joystick: {
            // A full deflection is the stick's handle range away from the press, screen y down.
            float reach = 120.f;
            if (engine::GameObject* o = app.scene().Find("FloatingJoystick"))
                if (const auto* stick = o->GetComponent<FloatingJoystick>()) reach = stick->handleRange;
            const glm::vec2 thumb{kThumbX, kThumbY};
            Push(engine::PointerPhase::Down, thumb);
            // With a reach of 120, "joystick 0 1 2" drags the thumb 120 pixels towards smaller y,
            // which is up on the screen, and keeps it there for 2 seconds.
            Push(engine::PointerPhase::Move, thumb + glm::vec2(c.point.x, -c.point.y) * reach);
            holding_ = true;
            until_ = now + c.seconds;
            return false;
        }
        case Kind::Wait:
            until_ = now + c.seconds;
            // "wait 0" is done at once and the next command runs in the same frame.
            return now >= until_;
        case Kind::Frames:
            framesLeft_ = c.frames;
            return framesLeft_ <= 0;
        case Kind::Screenshot:
            // The callback is optional; a runner without one fails the command rather than
            // skipping it.
            if (!screenshot_) {
                Fail(app, c.line, "screenshot needs the window");
            } else if (!screenshot_(c.name)) {
                Fail(app, c.line, "cannot save the screenshot " + c.name);
            }
            return true;
        case Kind::ExpectVisible:
            if (!FindShown(c.name, [](engine::GameObject&) { return true; }))
                Fail(app, c.line, "\"" + c.name + "\" is not visible");
            return true;
        case Kind::ExpectText: {
            std::string shown;
            bool found = false;
            // Passing only on a match makes the search go on through other objects of the same
            // name. If one matches, the walk stops with its text in `shown`; if none does, `shown`
            // holds the last text looked at, and that one is quoted in the message.
            FindShown(c.name, [&](engine::GameObject& o) {
                if (!o.GetComponentInChildren<engine::Text>()) return false;
                found = true;
                shown = ShownText(o);
                return shown.find(c.text) != std::string::npos;
            });
            if (!found)
                Fail(app, c.line, "no visible text \"" + c.name + "\"");
            else if (shown.find(c.text) == std::string::npos)
                Fail(app, c.line, "\"" + c.name + "\" shows \"" + shown + "\", not \"" + c.text + "\"");
            return true;
        }
        case Kind::DumpUi:
            if (!WriteFile(c.name, DumpUi(app.scene()))) Fail(app, c.line, "cannot write " + c.name);
            return true;
        case Kind::DumpState:
            if (!WriteFile(c.name, DumpState(app.scene()))) Fail(app, c.line, "cannot write " + c.name);
            return true;
        case Kind::RecordSounds:
            // The listener writes through sounds_, so a second record-sounds sends later events to
            // the new file without a second listener. An existing file is emptied.
            sounds_ = std::make_unique<std::ofstream>(c.name);
            if (!*sounds_) Fail(app, c.line, "cannot write " + c.name);
            // Called here as well as in Step, so that sounds caused later in this same frame are
            // already written.
            ListenToSounds();
            return true;
        case Kind::Focus:
            app.SetFocus(c.focus);
            return true;
        case Kind::Key:
            // As the window does: what the key causes is seen from the next frame on.
            engine::KeyInput::Set(engine::KeyInput::FromName(c.name), c.down);
            return false;
        case Kind::Clock:
            // The parser lets only whole seconds through for this command, so the cast drops
            // nothing.
            if (clock_) clock_->Advance(static_cast<int64_t>(c.seconds));
            return true;
        case Kind::Prefs:
            // A run without a store prints nothing and does not fail.
            if (engine::KeyValueStore::HasCurrent())
                for (const auto& [key, value] : engine::KeyValueStore::Current().All())
                    out_ << key << '=' << value << '\n';
            out_.flush();
            return true;
        case Kind::Quit:
            app.Quit(0);
            return true;
    }
    return true;
}

// Writes one JSON object a line, so a reader can take the objects one by one. Only active canvases
// at the root of the scene are walked. Objects faded out by a canvas group are listed too, because
// only the active state is tested here, unlike in FindShown.
std::string ScriptRunner::DumpUi(engine::Scene& scene) {
    std::ostringstream out;
    for (engine::GameObject* root : scene.Roots()) {
        const engine::Canvas* canvas = root->GetComponent<engine::Canvas>();
        if (!canvas || !root->activeInHierarchy()) continue;
        engine::DepthFirst(root->transform(), [&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return engine::Walk::Past;
            nlohmann::json line{{"name", o.name}, {"tag", o.tag.str()}};
            if (const auto* rect = o.GetComponent<engine::RectTransform>()) {
                const engine::UiRect r = canvas->CanvasBounds(*rect);
                line["rect"] = {r.min.x, r.min.y, r.size.x, r.size.y};
            }
            // What a touch can act on, for checks that it lies on the screen.
            if (const auto* button = o.GetComponent<engine::Button>(); button && button->interactable())
                line["button"] = true;
            if (auto* text = o.GetComponent<engine::Text>()) {
                std::string plain;
                engine::RichText::Strip(text->text(), plain);
                line["text"] = plain;
                // Where its glyphs are drawn, for checks that a text keeps to its box.
                if (const engine::UiRect ink = text->inkBounds(); ink.size.x > 0.f) {
                    glm::vec2 lo(0.f), hi(0.f);
                    // Bit 0 of the counter picks the x side and bit 1 the y side, so 0 to 3 give
                    // the four corners. All are transformed, since under a rotation two opposite
                    // corners would not bound the box. Corner 0 seeds lo and hi; otherwise the
                    // canvas origin would be drawn into the result.
                    for (int corner = 0; corner < 4; ++corner) {
                        const glm::vec2 local(corner & 1 ? ink.max().x : ink.min.x,
                                              corner & 2 ? ink.max().y : ink.min.y);
                        const glm::vec2 p = canvas->WorldToCanvas(o.transform().TransformPoint({local, 0.f}));
                        lo = corner ? glm::min(lo, p) : p;
                        hi = corner ? glm::max(hi, p) : p;
                    }
                    line["ink"] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
                }
            }
            out << line.dump() << '\n';
            return engine::Walk::Into;
        });
    }
    return out.str();
}

// Names come in walk order, a parent before its children. An object gives at most one name, with a
// pop-up tested first, and the walk goes on below it, so a pop-up inside another is listed as
// well.
std::vector<std::string> ScriptRunner::ShownScreens() {
    std::vector<std::string> names;
    engine::Canvas* canvas = engine::Canvas::main();
    if (!canvas) return names;
    engine::DepthFirst(canvas->transform(), [&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return engine::Walk::Past;
        if (const auto* popUp = o.GetComponent<PopUp>()) {
            names.push_back(std::string(PopUpTypeName(popUp->type)) + "PopUp");
        } else if (const auto* board = o.GetComponent<MergeManager>(); board && board->isShown()) {
            names.push_back("MergeBoard");
        } else if (o.name == "GameMenu") {
            names.push_back(o.name);
        }
        return engine::Walk::Into;
    });
    return names;
}

std::string ScriptRunner::DumpState(engine::Scene& scene) {
    nlohmann::json state = nlohmann::json::object();
    // The manager's player comes first; the search by tag serves a scene without a manager or
    // before it has a player. The tagged object may sit below the one with the Player component,
    // hence the look through its parents.
    Player* player = CharacterManager::Instance ? CharacterManager::Instance->player : nullptr;
    if (!player)
        if (engine::GameObject* o = scene.FindWithTag(GameTags::Player))
            player = o->GetComponentInParent<Player>();
    if (player) {
        const glm::vec3 p = player->transform().position();
        state["playerPos"] = {p.x, p.y, p.z};
    } else {
        // The key is written as null rather than left out, so a reader can count on finding it.
        state["playerPos"] = nullptr;
    }
    state["edgeWarning"] = player && player->edgeWarning;
    // These keys are missing altogether when there is no Gamification instance, while the others
    // are written in either case.
    if (const Gamification* g = Gamification::Instance) {
        state["playerLevel"] = g->playerLevel;
        state["currentCollection"] = g->currentCollection();
        state["activeParticipantCount"] = g->activeParticipantCount();
        state["arenaRadius"] = g->arenaRadius();
        state["ranking"] = g->matchStats.ranking;
        state["formation"] = g->formation;
        state["gold"] = g->gold();
        state["gem"] = g->gem();
        state["playerStartLevel"] = g->playerStartLevel();
    }
    state["isMatchActive"] = Config::isMatchActive();
    state["isPlayerAlive"] = Config::isPlayerAlive;
    state["screen"] = ShownScreens();
    // The JSON library keeps object keys sorted by name, so the order of the assignments above
    // does not show in the file.
    return state.dump(2) + "\n";
}

}  // namespace Tavrin
