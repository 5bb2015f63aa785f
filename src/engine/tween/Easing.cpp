/*
 * Looks up easing curves by name in a fixed table of plain function pointers. Tween::SetEase
 * resolves a name once and keeps the pointer, so the table is searched when a curve is set, not
 * while the tween runs.
 */
#include "engine/tween/Easing.h"

#include <tweeny.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// Turns a Tweeny easing type into an EaseFunction: the start is fixed at 0 and the end at 1, which
// leaves t as the one argument.
template <typename E>
float Run(float t) {
    return E::run(t, 0.f, 1.f);
}

// Tweeny's curves evaluated on a unit range; its "out" elastic and back overshoot as expected.
using te = tweeny::easing;
// The size must match the entries: linear plus ten families of three make 31. A smaller number
// does not compile, a larger one leaves entries with an empty name and a null function.
const std::array<std::pair<std::string_view, EaseFunction>, 31> kEasings{{
    {"linear", Easing::Linear},
    {"easeInQuad", Run<te::quadraticInEasing>},
    {"easeOutQuad", Run<te::quadraticOutEasing>},
    {"easeInOutQuad", Run<te::quadraticInOutEasing>},
    {"easeInCubic", Run<te::cubicInEasing>},
    {"easeOutCubic", Run<te::cubicOutEasing>},
    {"easeInOutCubic", Run<te::cubicInOutEasing>},
    {"easeInQuart", Run<te::quarticInEasing>},
    {"easeOutQuart", Run<te::quarticOutEasing>},
    {"easeInOutQuart", Run<te::quarticInOutEasing>},
    {"easeInQuint", Run<te::quinticInEasing>},
    {"easeOutQuint", Run<te::quinticOutEasing>},
    {"easeInOutQuint", Run<te::quinticInOutEasing>},
    {"easeInSine", Run<te::sinusoidalInEasing>},
    {"easeOutSine", Run<te::sinusoidalOutEasing>},
    {"easeInOutSine", Run<te::sinusoidalInOutEasing>},
    {"easeInExpo", Run<te::exponentialInEasing>},
    {"easeOutExpo", Run<te::exponentialOutEasing>},
    {"easeInOutExpo", Run<te::exponentialInOutEasing>},
    {"easeInCirc", Run<te::circularInEasing>},
    {"easeOutCirc", Run<te::circularOutEasing>},
    {"easeInOutCirc", Run<te::circularInOutEasing>},
    {"easeInBounce", Run<te::bounceInEasing>},
    {"easeOutBounce", Run<te::bounceOutEasing>},
    {"easeInOutBounce", Run<te::bounceInOutEasing>},
    {"easeInElastic", Run<te::elasticInEasing>},
    {"easeOutElastic", Run<te::elasticOutEasing>},
    {"easeInOutElastic", Run<te::elasticInOutEasing>},
    {"easeInBack", Run<te::backInEasing>},
    {"easeOutBack", Run<te::backOutEasing>},
    {"easeInOutBack", Run<te::backInOutEasing>},
}};

}  // namespace

// The match is exact, case included: "easeinquad" finds nothing.
EaseFunction Easing::Find(std::string_view name) {
    for (const auto& [n, f] : kEasings)
        if (n == name) return f;
    return nullptr;
}

}  // namespace engine
