#pragma once

#include <cstdint>

#include "game/state/Currency.h"

namespace Tavrin {

/// What a claim leaves for an earning collector to deliver: an amount of one currency (None: nothing).
struct Award {
    Currency currency = Currency::None;
    int64_t amount = 0;
};

}  // namespace Tavrin
