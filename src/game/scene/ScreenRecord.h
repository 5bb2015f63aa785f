#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Tavrin {

/// What the bot went through between matches: how often each screen and pop-up came up, and how often it
/// took what they offer (a card from the deck, an arena bought and selected, medals cashed in).
class ScreenRecord {
  public:
    enum class Entry {
        CardChest,
        CardDeck,
        Leagues,
        LeagueComplete,
        Achievements,
        AchievementComplete,
        DailyRewards,
        DailyRewardClaim,
        EnvironmentShop,
        ArenaBought,
        ArenaSelected,
        MedalShop,
        Settings,
        CardCollection,
        Count
    };
    static constexpr size_t kEntries = static_cast<size_t>(Entry::Count);

    /// Finds the screens' objects in the built scene.
    void Watch(engine::Scene& scene);
    /// Counts the screens that came up since the last look.
    void Look();
    void Add(Entry entry) { ++counts_[static_cast<size_t>(entry)]; }
    int count(Entry entry) const { return counts_[static_cast<size_t>(entry)]; }
    static const char* Name(Entry entry);
    /// The name of the topmost watched screen shown now (a pop-up over its list), or none.
    const char* Shown() const;
    /// "screens: card chest 2, card deck 1, ...": every entry in a fixed order.
    std::string Line() const;

  private:
    std::array<int, kEntries> counts_{};
    std::array<engine::GameObject*, kEntries> objects_{};
    std::array<bool, kEntries> shown_{};
};

}  // namespace Tavrin
