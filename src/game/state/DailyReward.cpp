#include "game/state/DailyReward.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/frame/Utilities.h"
#include "game/meta/JsonFields.h"
#include "game/meta/RuleMath.h"
#include "game/state/Gamification.h"

namespace Tavrin {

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
    if (currency == DailyRewardCurrency::MaxCardLevel || (rate == 0.0f && count != 0)) {
        level = std::max(game.playerStartLevel() + count, level);
    }
    // No card beyond the board's highest card level.
    return std::clamp(level, 1, std::max(1, game.maxCardLevel()));
}

int64_t DailyReward::awardValue() const {
    const Gamification& game = *Gamification::Instance;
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
            return currency == DailyRewardCurrency::PlayerStartLevel ? "Free Cards" : "Free Upgrades";
        case DailyRewardType::GoldChest:
            return "Free Gold";
        case DailyRewardType::GemChest:
            return "Free Gems";
        case DailyRewardType::MatchGemEarnings:
        case DailyRewardType::MergeGemEarnings:
            return "Extra Gems";
        case DailyRewardType::BonusDuration:
        case DailyRewardType::SpeedBoostDuration:
        case DailyRewardType::ShieldDuration:
            return "Extra Time";
        default:
            return "";
    }
}

std::string DailyReward::detailLabel() const {
    const std::string r = RuleMath::ShortestText(rate);
    const std::string n = std::to_string(count);
    switch (type) {
        case DailyRewardType::CharacterCard:
            return "领取你的卡奖励.\n<size=60><color=#FFD629>等级 " + std::to_string(awardCardLevel()) +
                   " </color></size>";
        case DailyRewardType::GoldChest:
            return "领取你的金币奖励.\n<size=60><color=#FFD629>" +
                   Utilities::ShortenNumberToThousands(awardValue(), 0) + " Gold</color></size>";
        case DailyRewardType::GemChest:
            return "领取你的钻石奖励.\n<size=60><color=#F03FF8>" + std::to_string(awardValue()) +
                   " Gems</color></size>";
        case DailyRewardType::MatchGemEarnings:
            return r + "x 杀死宝石收益.\n<size=60><color=#F03FF8>在 " + n + " Battles</color></size>";
        case DailyRewardType::MergeGemEarnings:
            return r + "x 宝石收益.\n<size=60><color=#F03FF8>在 " + n + " Card Merges</color></size>";
        case DailyRewardType::BonusDuration:
            return r + "x 奖金期限.\n<size=60><color=#00D1FF>一天!!!</color></size>";
        case DailyRewardType::SpeedBoostDuration:
            return r + "x 速度提升持续时间.\n<size=60><color=#75E31E>在 " + n + " Battles</color></size>";
        case DailyRewardType::ShieldDuration:
            return r + "x 护盾持续时间.\n<size=60><color=#00D1FF>在 " + n + " Battles</color></size>";
        case DailyRewardType::SpecialEnvironment:
            return "<size=60><color=#FFD629>SPECIAL\nENVIRONMENT</color></size>";
        case DailyRewardType::None:
            break;
    }
    return "";
}

nlohmann::ordered_json DailyReward::ToJson() const {
    nlohmann::ordered_json json;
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
    if (!JsonFields::ReadInt(json, "type", type) || !JsonFields::ReadInt(json, "currency", currency) ||
        !JsonFields::ReadInt(json, "count", reward.count) ||
        !JsonFields::ReadInt(json, "claimCount", reward.claimCount) ||
        !JsonFields::ReadInt(json, "expireTime", reward.expireTime)) {
        return std::nullopt;
    }
    const auto rate = json.find("rate");
    if (rate == json.end() || !rate->is_number()) return std::nullopt;
    if (type < 0 || type > static_cast<int>(DailyRewardType::SpecialEnvironment)) return std::nullopt;
    if (currency < 0 || currency > static_cast<int>(DailyRewardCurrency::AllDay)) return std::nullopt;
    reward.type = static_cast<DailyRewardType>(type);
    reward.currency = static_cast<DailyRewardCurrency>(currency);
    reward.rate = rate->get<float>();
    return reward;
}

}  // namespace Tavrin
