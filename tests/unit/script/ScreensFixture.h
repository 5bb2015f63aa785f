#pragma once

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/Gamification.h"
#include "game/ui/popups/AdOverlay.h"

/// Long enough for a claim's icons to fly into the header.
inline constexpr float kLanding = 3.f;

/// The stored achievements with Collection done at level 1 and every other kind untouched.
inline constexpr const char* kCollectionDone =
    "{\"achievements\":[{\"type\":1,\"level\":1,\"count\":25,\"levelCount\":25},{\"type\":2,\"level\":1,"
    "\"count\":0,\"levelCount\":0},{\"type\":3,\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":4,"
    "\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":5,\"level\":1,\"count\":0,\"levelCount\":0},"
    "{\"type\":6,\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":7,\"level\":1,\"count\":0,"
    "\"levelCount\":0}]}";

inline engine::GameObject* FindShown(engine::Transform& t, const std::string& name) {
    if (!t.gameObject().activeInHierarchy()) return nullptr;
    if (t.gameObject().name == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindShown(*child, name)) return found;
    return nullptr;
}

// The real game scene kept alive between steps: screens are opened by tapping their buttons, as a player
// does, and what they show is read off the live objects.
class ScreensTest : public ScriptTest {
  protected:
    /// A player who has played: the board is up between matches.
    void Launch(int matchCount = 1) {
        engine::KeyValueStore::Current().SetInt("MatchCount", matchCount);
        app_ = std::make_unique<engine::App>(
            [this](engine::Scene& scene) { parts_ = Tavrin::GameScene::Build(scene); });
        Run(1.f);
    }
    void TearDown() override {
        app_.reset();
        ScriptTest::TearDown();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) app_->RunFrame();
    }
    engine::GameObject* Shown(const std::string& name) { return FindShown(parts_.canvas->transform(), name); }
    /// Touches the shown button of that name at its centre; false when none can be tapped.
    bool Tap(const std::string& name) {
        engine::GameObject* object = Shown(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->interactable()) return false;
        const glm::vec2 at =
            engine::Canvas::main()->CanvasBounds(*object->GetComponent<engine::RectTransform>()).center();
        engine::PointerInput::Push({engine::PointerPhase::Down, 0, at, at});
        engine::PointerInput::Push({engine::PointerPhase::Up, 0, at, at});
        Run(0.2f);
        return true;
    }
    Tavrin::Gamification& game() { return *parts_.gamification; }
    /// The desktop video plays to its end and is closed: then it pays.
    void WatchVideo(bool asked = true) {
        ASSERT_TRUE(asked);
        Run(Tavrin::LocalAdNetwork::kVideoSeconds + 0.5f);
        ASSERT_TRUE(Tap(Tavrin::AdOverlay::kCloseButton));
        Run(0.3f);
    }

    std::unique_ptr<engine::App> app_;
};
