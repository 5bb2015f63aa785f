#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreensFixture.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/scene/ScriptRunner.h"
#include "game/services/AdController.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationController.h"
#include "game/services/NotificationService.h"
#include "game/state/LeagueManager.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/popups/AchievementCompletePopUp.h"
#include "game/ui/popups/CardCollectionPopUp.h"
#include "game/ui/popups/CharacterCard.h"
#include "game/ui/popups/LeagueCompletePopUp.h"
#include "game/ui/popups/PopUp.h"
#include "game/ui/popups/StoreFailureAlert.h"

namespace {

using Json = nlohmann::json;
using engine::KeyValueStore;
using Tavrin::EventManager;
using Tavrin::Texts;

// The Latin words a Chinese screen may show besides the rivals' nicknames (the authored pool): the game's
// name, and the sound words kept as they are.
const std::set<std::string> kLatinNames = {"Grumbo", "GO"};
// A drawn glyph may reach this far past its box (canvas units): the outline and the font's overshoot.
constexpr float kSlack = 4.f;
// What the store's refusal names is the system's own message, shown as it came.
constexpr const char* kSystemReason = "ReasonTxt";

bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

std::vector<uint32_t> Codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Every screen and pop-up in each language, opened as a player opens it (or as the game does, for what a
// match or a day brings), and read through the automation interface's dump of the interface.
class TextFitTest : public ScreensTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        std::stringstream pool(Tavrin::SettingsLibrary::Current().gamification.nicknames);
        for (std::string name; std::getline(pool, name, ',');) {
            names_.push_back(name);
            std::stringstream words(name);
            for (std::string word; words >> word;) nameWords_.insert(Lower(word));
        }
        for (const std::string& name : kLatinNames) nameWords_.insert(Lower(name));
    }

    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    /// Checks every text on the screen now; screen names the view in the failures.
    void Look(const std::string& screen) { Look(screen, app_->scene()); }
    void Look(const std::string& screen, engine::Scene& scene) {
        std::istringstream dump(Tavrin::ScriptRunner::DumpUi(scene));
        int texts = 0;
        for (std::string line; std::getline(dump, line);) {
            const Json o = Json::parse(line);
            if (!o.contains("text") || o["text"].get<std::string>().empty()) continue;
            ++texts;
            const std::string where =
                screen + " " + o["name"].get<std::string>() + " \"" + o["text"].get<std::string>() + "\"";
            if (o.contains("ink")) {
                const Json& r = o["rect"];
                const Json& ink = o["ink"];
                const float x = ink[0], y = ink[1], w = ink[2], h = ink[3];
                const float rx = r[0], ry = r[1], rw = r[2], rh = r[3];
                if (x < rx - kSlack || y < ry - kSlack || x + w > rx + rw + kSlack ||
                    y + h > ry + rh + kSlack)
                    faults_.push_back(where + " is drawn at " + ink.dump() + " outside its box " + r.dump());
            }
            if (o["name"] != kSystemReason) CheckWords(where, o["text"].get<std::string>());
        }
        if (texts == 0) faults_.push_back(screen + " shows no text");
        for (const std::string& id : Texts::missing()) faults_.push_back(screen + ": no text for " + id);
        Texts::ClearMissing();
    }

    void CheckWords(const std::string& where, std::string text) {
        if (Texts::language() == "en") {
            // The nicknames stay as authored, in any script.
            for (const std::string& name : names_)
                for (size_t at; (at = text.find(name)) != std::string::npos;)
                    text.replace(at, name.size(), " ");
            for (const uint32_t cp : Codepoints(text))
                if (IsCjk(cp)) {
                    faults_.push_back(where + " holds a Chinese character in English");
                    return;
                }
            return;
        }
        // Words of letters only: amounts ("12.34K", "x2") and the nicknames made unique ("captain71") carry
        // digits; the nicknames are written in lower case too.
        std::string word;
        bool digits = false;
        const auto end = [&] {
            if (!word.empty() && !digits && !nameWords_.contains(Lower(word)))
                faults_.push_back(where + " holds the Latin word \"" + word + "\" in Chinese");
            word.clear();
            digits = false;
        };
        for (const char c : text + " ") {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += c;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && !word.empty())) {
                digits = true;
                word += c;
            } else {
                end();
            }
        }
    }

    void Visit(const std::string& language);

    std::vector<std::string> names_;
    std::set<std::string> nameWords_;
    std::vector<std::string> faults_;
};

void TextFitTest::Visit(const std::string& language) {
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    KeyValueStore& store = KeyValueStore::Current();
    store.SetString(Texts::kLanguageKey, language);
    store.SetString("Medals", "3,2,1");
    store.SetString("Gold", "123456789");
    store.SetString("Gem", "98765");
    // The collection achievement is done.
    store.SetString("AchivementData",
                    "{\"achievements\":[{\"type\":1,\"level\":1,\"count\":25,\"levelCount\":25}]}");
    Tavrin::NotificationService::SetCurrent(
        std::make_unique<Tavrin::LocalNotificationService>(folder_ / "notifications.json"));

    // The first launch: the Start pop-up, its countdown, the match and its feed and alerts.
    Launch(0);
    Look("start");
    // Each hint the Start pop-up may draw.
    for (const std::string& hint : Tavrin::SettingsLibrary::Current().gamification.hints) {
        Tavrin::LocalText::Show(*parts_.levelStart->hintTxt, hint);
        Look("start, " + hint);
    }
    ASSERT_TRUE(Tap("StartBattleBtn"));
    Run(0.5f);
    Look("connecting");
    Run(6.f);
    Look("match");
    const std::string rival = names_.back();
    const auto& you = Tavrin::Player::kNickname;
    EventManager::Instance->SendAnnounceEvent(rival, names_.front(), false, Tavrin::EliminationType::Defeat);
    EventManager::Instance->SendAnnounceEvent(you, rival, false, Tavrin::EliminationType::Defeat);
    EventManager::Instance->SendAnnounceEvent("", rival, false, Tavrin::EliminationType::BattleRoyale);
    EventManager::Instance->SendMatchAlertEvent("alert.bonus", Tavrin::MatchAlertColor::Green, 1.f);
    Run(0.5f);
    Look("feed");
    for (const char* alert :
         {"alert.kickOut", "alert.noNetwork", "alert.noVideo", "alert.loadingArena", "alert.missingArena"}) {
        EventManager::Instance->SendAlertEvent(alert);
        Run(0.3f);
        Look(alert);
        Run(3.f);
    }
    EventManager::Instance->SendMatchAlertEvent("alert.deathMatch", Tavrin::MatchAlertColor::Red, 1.f);
    Run(0.3f);
    Look("death match");
    // Out towards the ring until it takes the user: the edge warning, the user's own feed line, the End
    // pop-up.
    const glm::vec3 start = parts_.arena.player->transform().position();
    const glm::vec2 out = glm::normalize(glm::vec2(start.x, start.z));
    const glm::vec2 thumb(Tavrin::ScriptRunner::kThumbX, Tavrin::ScriptRunner::kThumbY);
    const glm::vec2 towards = thumb + glm::vec2(out.x, -out.y) * 120.f;
    engine::PointerInput::Push({engine::PointerPhase::Down, 0, thumb, thumb});
    engine::PointerInput::Push({engine::PointerPhase::Move, 0, towards, towards});
    bool warned = false;
    for (int i = 0; i < 600 && Tavrin::Config::isPlayerAlive; ++i) {
        Run(0.1f);
        if (!warned && Shown("EdgeWarningShown")) {
            warned = true;
            Look("edge warning");
        }
    }
    engine::PointerInput::Push({engine::PointerPhase::Up, 0, towards, towards});
    EXPECT_TRUE(warned) << "the edge warning showed";
    Run(0.5f);
    Look("eliminated");
    Run(3.f);
    Look("end");
    Run(Tavrin::PopUp::kNoThanksDelay + 0.5f);
    Look("end, no thanks");
    ASSERT_TRUE(Tap("NoThanksBtn"));
    Run(6.f);
    Look("board");
    // The board shows the achievement done in the match.
    ASSERT_TRUE(parts_.screens.achievementComplete->isShown()) << "an achievement is done";
    Look("achievement complete");
    ASSERT_TRUE(Tap("ClaimBtn"));
    Run(2.f * kLanding);
    // A reminder that comes due while the game is open.
    Tavrin::NotificationService::Current().Send({.title = Texts::Get("notification.title"),
                                                 .text = Texts::Get("notification.dailyReward"),
                                                 .smallIcon = "icon_small",
                                                 .largeIcon = "icon_large",
                                                 .fireTime = Tavrin::Utilities::localTime()},
                                                1, Tavrin::NotificationController::kChannelId);
    Run(1.5f);
    Look("notification");

    // The screens between matches.
    const struct {
        const char* button;
        const char* screen;
    } screens[] = {
        {"SettingsBtn", "settings"},
        {"LeagueControllerBtn", "leagues"},
        {"AchievementControllerBtn", "achievements"},
        {"DailyRewardControllerBtn", "daily rewards"},
        {"EnvironmentShopBtn", "shop"},
        {"CardCollectionBtn", "cards"},
    };
    for (const auto& s : screens) {
        ASSERT_TRUE(Tap(s.button)) << s.button;
        Run(0.5f);
        Look(s.screen);
        if (std::string(s.screen) == "cards") {
            // Every creature's card, as a player who has reached them all sees them.
            for (const auto& [name, card] : parts_.screens.cardCollection->cardLib) card->UpdateState(true);
            Run(0.1f);
            Look("cards, all unlocked");
        }
        if (std::string(s.screen) == "shop") {
            const int64_t gems = game().gem();
            ASSERT_TRUE(Tap("PurchaseBtn"));
            EXPECT_LT(game().gem(), gems) << "an arena bought";
            Run(0.5f);
            Look("shop, an arena bought");
        }
        ASSERT_TRUE(Tap("CloseBtn")) << s.screen;
        Run(0.5f);
    }
    EventManager::Instance->SendEvent(Tavrin::GameEventType::ShowCharacterCard);
    Run(1.f);
    Look("character card");
    ASSERT_TRUE(Tap("CloseBtn"));
    Run(0.5f);

    // Each day of the calendar claimed on its day, the first one twice over a video.
    const int days = static_cast<int>(game().gameSettings().metadata.rewards.size());
    for (int day = 1; day <= days; ++day) {
        char item[32];
        std::snprintf(item, sizeof item, "DailyRewardListItem-%02d", day);
        clock_->Advance(86400);
        ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
        ASSERT_TRUE(Tap(item)) << item;
        Run(0.5f);
        Look(std::string("daily reward claim ") + item);
        if (day == 1) {
            Run(Tavrin::AdController::kMinRequestInterval);
            ASSERT_TRUE(Tap("ClaimDRRVBtn"));
            Run(1.f);
            Look("video");
            Run(Tavrin::LocalAdNetwork::kVideoSeconds);
            Look("video paid");
            ASSERT_TRUE(Tap(Tavrin::AdOverlay::kCloseButton));
        } else {
            ASSERT_TRUE(Tap("ClaimDRBtn")) << item;
        }
        Run(kLanding);
        if (day == 1) Look("daily rewards, a day claimed");
        ASSERT_TRUE(Tap("CloseBtn")) << item;
        Run(0.5f);
    }

    game().matchStats.ranking = 1;
    game().leagueManager->UnlockNext();
    parts_.screens.leagueComplete->Show();
    Run(0.5f);
    Look("league complete");
    ASSERT_TRUE(Tap("CloseBtn"));
    Run(0.5f);

    // The next match: its interstitial, a win with a medal, the rating prompt back on the board.
    // Interstitials come from a profile's third match on and keep their distance.
    game().SetMatchCount(std::max(game().matchCount(), 2));
    Run(125.f);
    ASSERT_TRUE(Tap("BattleBtn"));
    Run(1.f);
    Look("interstitial");
    Run(2.f);
    ASSERT_TRUE(Tap(Tavrin::AdOverlay::kCloseButton));
    Run(6.f);
    // The last one standing, as the game declares it.
    game().matchStats.ranking = 1;
    EventManager::Instance->SendEvent(Tavrin::GameEventType::PlayerDidWin);
    Run(3.f);
    Look("won");
    Run(Tavrin::PopUp::kNoThanksDelay + 0.5f);
    Tavrin::Config::shallShowRatingView = true;
    ASSERT_TRUE(Tap("NoThanksBtn"));
    Run(6.f);
    Look("rating");
    app_.reset();

    // A profile the store refuses to keep.
    engine::App alert([](engine::Scene& scene) {
        Tavrin::StoreFailureAlert::Build(scene, "cannot write prefs.sqlite: No space left on device", [] {});
    });
    alert.RunFrame();
    Look("store failure", alert.scene());
}

TEST_P(TextFitTest, EveryScreenKeepsItsTextsInTheirBoxesAndInOneLanguage) {
    Visit(GetParam());
    for (const std::string& fault : faults_) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("zh", "en"));

}  // namespace
