#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "game/scene/ScreenRecord.h"

namespace engine {
class Button;
}

namespace Tavrin {

class CharacterManager;
class CollectibleManager;
class FloatingJoystick;
class MatchDirector;
class MergeManager;
class Player;

/// The autoplay player: one thumb on the floating joystick. It sees what the screen shows around the user
/// (characters with their power bars, creatures, pieces, bonuses, rocks, the ring when it is drawn, the
/// minimap ring), seeks food, hunts weaker characters, flees stronger ones and keeps inside the ring. Between
/// matches it works the merge board (buys, merges equal cards by dragging one onto the other, unlocks a slot,
/// upgrades a card) and presses the battle button. With the interface up it touches the screen through the
/// pointer queue (the stick's zone, the screens' buttons by name), as a person's finger does.
class Bot : public engine::Component {
  public:
    engine::ObjectRef<Player> player;
    engine::ObjectRef<FloatingJoystick> joystick;
    engine::ObjectRef<CharacterManager> characters;
    engine::ObjectRef<CollectibleManager> collectibles;
    engine::ObjectRef<MatchDirector> director;
    /// The merge board it looks at between matches; none skips the board.
    engine::ObjectRef<MergeManager> board;
    /// Matches still to start; the bot stops pressing battle at 0.
    int matchesLeft = 0;
    /// Set when the bot has no match left to start and nothing more to do on the board: the run is over.
    bool doneWithBoard = false;
    /// Seconds between two looks at the screen: a person's reaction time.
    float reactionTime = 0.15f;
    /// Half the width and the depth of the world the portrait screen shows around the user.
    float viewHalfWidth = 11.f;
    float viewBehind = 9.f;
    float viewAhead = 20.f;
    /// Where the thumb lands on the screen, in pixels.
    glm::vec2 thumb{540.f, 1500.f};
    /// Matches between two looks at a screen of the game menu that shows no badge, as a curious player
    /// takes now and then.
    int lookEvery = 10;
    /// Matches between two card videos on the board, watched when the gold is short of a card.
    int cardVideoEvery = 10;
    /// The screens it went through and what it took there.
    ScreenRecord record;

    void Update() override;

    /// Where the bot wants to go: a unit vector on the ground, or zero to stand.
    glm::vec3 Decide();

  private:
    bool Visible(const glm::vec3& p) const;
    void Steer(const glm::vec3& direction);
    /// Takes the thumb off the stick; `always` also when the stick shows nothing.
    void Lift(bool always);
    /// Waits out an ad on screen and closes it; false when none is shown.
    bool WatchAd();
    /// On the End pop-up: the gold multiplied when a video can be watched, else plainly; false when the
    /// pop-up is not up.
    bool TakeGold();
    /// One move on the merge board when it is shown: true while there is something to do before battle.
    bool PlayBoard(float now);
    /// Whether a finger could tap the object: shown, interactable, on top at its centre (`at`).
    bool Tappable(const engine::GameObject& object, glm::vec2& at);
    /// Taps a point of the canvas when that object is what lies on top there.
    bool TapAt(const engine::GameObject& object);
    /// Whether the gems buy the next arena, and still pay the next slot unlock when the board is full.
    bool SparesGemsForArena() const;
    /// Taps the way into the next match; false when there is none yet.
    bool PressBattle();
    /// The screens between matches when one is up: closes League complete, claims what is claimable
    /// (achievements, the day's reward, medals), buys and selects an arena. False when none is up.
    bool TendScreens();
    /// Once the board is done with: opens the screens the menu's badges point at, and now and then the
    /// others. False when it opened none.
    bool OpenScreens();
    enum class Touch { None, Tapped, Wheeled };
    /// Taps the first shown, tappable button of that name under the shown object root; one that its list
    /// holds out of view is wheeled into view first (the next call taps it).
    Touch TapIn(const std::string& root, const std::string& name);
    Touch TapUnder(engine::GameObject& root, const std::string& name);
    /// Whether the menu button of that name is shown with its badge.
    bool BadgeShown(const std::string& button) const;
    /// Taps the button of that name when it is on screen.
    bool TapShown(const std::string& name);
    bool thumbDown_ = false;
    float nextLook_ = 0.f;
    float nextBattle_ = 0.f;
    float lift_ = 0.f;
    glm::vec3 heading_{0.f};
    std::vector<glm::vec3> obstacles_;
    bool scanned_ = false;
    std::vector<engine::UiHit> hits_;
    /// When the bot tapped Claim on this End pop-up, or -1.
    float claimedAt_ = -1.f;
    float nextEndTap_ = 0.f;
    float nextBoardMove_ = 0.f;
    float nextScreenTap_ = 0.f;
    /// The tile of the arena just bought: it is selected next.
    engine::ObjectRef<engine::GameObject> boughtArena_;
    /// The button the last tap of TapUnder went to.
    engine::ObjectRef<engine::GameObject> tapped_;
    std::vector<engine::Button*> buttons_;  // scratch of one look, never kept
    /// Battles pressed so far, and at which one each menu screen was last looked at and the last card video
    /// watched.
    int battles_ = 0;
    std::array<int, 6> lookedAt_{-1000, -1000, -1000, -1000, -1000, -1000};
    int cardVideoAt_ = -1000;
    /// Wheel turns since the last tap.
    int scrolls_ = 0;
    static constexpr int kMaxScrolls = 12;
    /// How near the middle the marker must be when the tap goes out, so that it lands inside the x5 zone.
    static constexpr float kBestZone = 30.f;
    /// Seconds after Claim before the bot gives up on its video.
    static constexpr float kVideoPatience = 10.f;
};

}  // namespace Tavrin
