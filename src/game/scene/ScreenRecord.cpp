/*
 * Counts how often a fixed set of screens goes from hidden to shown, by polling objects of the
 * scene. Watch turns the table's object names into pointers and takes the present state as the
 * baseline; Look then compares with the last state and counts the changes to shown. Table,
 * pointers, flags and counters share one index, the value of Entry, and rows without an object
 * change only through Add.
 */
#include "game/scene/ScreenRecord.h"

#include <vector>

#include "engine/core/DepthFirst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Tavrin {

namespace {

struct Watched {
    const char* name;
    /// The object that is shown exactly while the screen is; none for what the bot does rather than sees.
    const char* object;
};

// Rows are picked by the value of Entry, so their order must match that enum. Too few rows would
// still compile and leave null names at the end.
constexpr std::array<Watched, ScreenRecord::kEntries> kWatched{{
    {"card chest", "ChestView"},
    {"card deck", nullptr},
    {"leagues", "LeagueController"},
    {"league complete", "LeagueCompletePopUp"},
    {"achievements", "AchievementController"},
    {"achievement complete", "AchievementCompletePopUp"},
    {"daily rewards", "DailyRewardController"},
    {"daily reward claim", "DailyRewardClaimPopUp"},
    {"arena shop", "EnvironmentShopPopUp"},
    {"arena bought", nullptr},
    {"arena selected", nullptr},
    {"medals cashed", nullptr},
    {"settings", "SettingsPopUp"},
    {"card collection", "CardCollectionPopUp"},
}};

}  // namespace

const char* ScreenRecord::Name(Entry entry) {
    return kWatched[static_cast<size_t>(entry)].name;
}

const char* ScreenRecord::Shown() const {
    // Each pop-up comes after the list it opens over.
    for (size_t i = kEntries; i-- > 0;)
        if (objects_[i] && objects_[i]->activeInHierarchy()) return kWatched[i].name;
    return nullptr;
}

void ScreenRecord::Watch(engine::Scene& scene) {
    // Empty slots also let the first object in walk order win when a name occurs twice.
    objects_.fill(nullptr);
    engine::DepthFirstOver(scene.Roots(), [&](engine::GameObject& o) {
        for (size_t i = 0; i < kEntries; ++i)
            if (!objects_[i] && kWatched[i].object && o.name == kWatched[i].object) objects_[i] = &o;
        return engine::Walk::Into;
    });
    // A screen already open here is not counted until a Look has seen it closed.
    for (size_t i = 0; i < kEntries; ++i) shown_[i] = objects_[i] && objects_[i]->activeInHierarchy();
}

void ScreenRecord::Look() {
    for (size_t i = 0; i < kEntries; ++i) {
        if (!objects_[i]) continue;
        const bool shown = objects_[i]->activeInHierarchy();
        // A screen that stays up over three looks adds one, not three.
        if (shown && !shown_[i]) ++counts_[i];
        shown_[i] = shown;
    }
}

std::string ScreenRecord::Line() const {
    std::string line = "screens:";
    for (size_t i = 0; i < kEntries; ++i)
        line += std::string(i ? ", " : " ") + kWatched[i].name + ' ' + std::to_string(counts_[i]);
    return line;
}

}  // namespace Tavrin
