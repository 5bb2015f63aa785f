/*
 * Works out what a daily reward pays, how it is captioned and how it is stored. The amounts are
 * not part of the record: awardCardLevel and awardValue derive them from the live Gamification
 * state at the moment of the call, so one record can pay more as the player progresses.
 * detailLabel takes its card, gold and gem figures from those two methods, which ties the text to
 * the pay-out. Both need Gamification::Instance to be set. ToJson and FromJson are a pair over the
 * same six members.
 */
#include "game/state/DailyReward.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/meta/JsonFields.h"
#include "game/meta/RuleMath.h"
#include "game/state/Gamification.h"

namespace Tavrin {

// A type not listed here, a newly added one included, counts as not consumable.
bool DailyReward::isConsumable() const {
    switch (type) {
        case DailyRewardType::MatchGemEarnings:
        case DailyRewardType::MergeGemEarnings:
        case DailyRewardType::BonusDuration:
        case DailyRewardType::SpeedBoostDuration:
        case DailyRewardType::ShieldDuration:
            return true;
        default:
            return false;
    }
}

int DailyReward::awardCardLevel() const {
    const Gamification& game = *Gamification::Instance;
    int level = game.purchaseCardLevel();
    // With the MaxCardLevel currency, or with a zero rate and a nonzero count, count is an offset
    // from the start level. Start level 10, count -2 and purchase level 5 give 8; count -7 gives
    // 3, which the purchase level lifts to 5.
    if (currency == DailyRewardCurrency::MaxCardLevel || (rate == 0.0f && count != 0)) {
        level = std::max(game.playerStartLevel() + count, level);
    }
    // No card beyond the board's highest card level.
    return std::clamp(level, 1, std::max(1, game.maxCardLevel()));
}

int64_t DailyReward::awardValue() const {
    const Gamification& game = *Gamification::Instance;
    // The cast drops the fraction: a rate of 2.9 multiplies by 2, and one between 0 and 1 makes
    // the chest worth 0.
    const int64_t multiplier = static_cast<int64_t>(rate);
    switch (type) {
        case DailyRewardType::GemChest:
            return RuleMath::SaturatingMul(game.eliminateGemEarning(), multiplier);
        case DailyRewardType::GoldChest:
            return RuleMath::SaturatingMul(game.maxMatchEarning(), multiplier);
        default:
            return 0;
    }
}

std::string DailyReward::thumbAwardLabel() const {
    switch (type) {
        case DailyRewardType::CharacterCard:
            return Texts::Get(currency == DailyRewardCurrency::PlayerStartLevel ? "daily.thumb.freeCards"
                                                                                : "daily.thumb.freeUpgrades");
        case DailyRewardType::GoldChest:
            return Texts::Get("daily.thumb.freeGold");
        case DailyRewardType::GemChest:
            return Texts::Get("daily.thumb.freeGems");
        case DailyRewardType::MatchGemEarnings:
        case DailyRewardType::MergeGemEarnings:
            return Texts::Get("daily.thumb.extraGems");
        case DailyRewardType::BonusDuration:
        case DailyRewardType::SpeedBoostDuration:
        case DailyRewardType::ShieldDuration:
            return Texts::Get("daily.thumb.extraTime");
        // None and SpecialEnvironment get no caption.
        default:
            return "";
    }
}

std::string DailyReward::detailLabel() const {
    const std::string r = RuleMath::ShortestText(rate);
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a type is added.
    switch (type) {
        case DailyRewardType::CharacterCard:
            return Texts::Format("daily.detail.card", {{"level", std::to_string(awardCardLevel())}});
        case DailyRewardType::GoldChest:
            return Texts::Format("daily.detail.gold",
                                 {{"amount", Utilities::ShortenNumberToThousands(awardValue(), 0)}});
        case DailyRewardType::GemChest:
            return Texts::Count("daily.detail.gems", awardValue(),
                                {{"amount", std::to_string(awardValue())}});
        case DailyRewardType::MatchGemEarnings:
            return Texts::Count("daily.detail.matchGems", count, {{"rate", r}});
        case DailyRewardType::MergeGemEarnings:
            return Texts::Count("daily.detail.mergeGems", count, {{"rate", r}});
        case DailyRewardType::BonusDuration:
            return Texts::Format("daily.detail.bonusTime", {{"rate", r}});
        case DailyRewardType::SpeedBoostDuration:
            return Texts::Count("daily.detail.speedTime", count, {{"rate", r}});
        case DailyRewardType::ShieldDuration:
            return Texts::Count("daily.detail.shieldTime", count, {{"rate", r}});
        case DailyRewardType::SpecialEnvironment:
            return Texts::Get("daily.detail.specialArena");
        case DailyRewardType::None:
            break;
    }
    return "";
}

nlohmann::ordered_json DailyReward::ToJson() const {
    nlohmann::ordered_json json;
    // Enums are stored by number, so renumbering an enumerator changes the meaning of records
    // already saved.
    json["type"] = static_cast<int>(type);
    json["currency"] = static_cast<int>(currency);
    json["rate"] = rate;
    json["count"] = count;
    json["claimCount"] = claimCount;
    json["expireTime"] = expireTime;
    return json;
}

std::optional<DailyReward> DailyReward::FromJson(const nlohmann::json& json) {
    DailyReward reward;
    int type = 0;
    int currency = 0;
    // Type and currency go into plain ints first, so that their range can be checked before they
    // become enums.
    if (!JsonFields::ReadInt(json, "type", type) || !JsonFields::ReadInt(json, "currency", currency) ||
        !JsonFields::ReadInt(json, "count", reward.count) ||
        !JsonFields::ReadInt(json, "claimCount", reward.claimCount) ||
        !JsonFields::ReadInt(json, "expireTime", reward.expireTime)) {
        return std::nullopt;
    }
    const auto rate = json.find("rate");
    // A whole number such as 2 is accepted as well as 2.5.
    if (rate == json.end() || !rate->is_number()) return std::nullopt;
    // The upper bounds are tied to SpecialEnvironment and AllDay; an enumerator with a higher
    // value is refused until the bound moves with it.
    if (type < 0 || type > static_cast<int>(DailyRewardType::SpecialEnvironment)) return std::nullopt;
    if (currency < 0 || currency > static_cast<int>(DailyRewardCurrency::AllDay)) return std::nullopt;
    reward.type = static_cast<DailyRewardType>(type);
    reward.currency = static_cast<DailyRewardCurrency>(currency);
    reward.rate = rate->get<float>();
    return reward;
}

}  // namespace Tavrin
