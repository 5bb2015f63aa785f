#pragma once

#include <cstdint>

#include "game/meta/Currency.h"

namespace Tavrin {

/// What a claim leaves for an earning collector to deliver: an amount of one currency (None: nothing). Gold
/// is in plain units (AddGold converts it to the gold unit); cards are already in the deck and are only
/// shown.
struct Award {
    Currency currency = Currency::None;
    int64_t amount = 0;
};

}  // namespace Tavrin
