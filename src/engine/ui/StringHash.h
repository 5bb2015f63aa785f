#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Lets maps keyed by std::string be searched with a string_view, without making a string for each look-up.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
