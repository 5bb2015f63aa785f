#pragma once

#include <array>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Random.h"

namespace Tavrin {

/// List helpers and small text helpers. Every random choice goes through engine::Random.
class Extensions {
  public:
    /// Symbols that AlterNickname may put before or after a name.
    static inline const std::array<std::string, 6> punctuation = {"*", "&", "^", "?", "#", "@"};

    static int MinLimit(int value, int minValue) { return value < minValue ? minValue : value; }
    static int MaxLimit(int value, int maxValue) { return value > maxValue ? maxValue : value; }
    static bool IsEven(int value) { return value % 2 == 0; }
    /// The numeric value of a medal (Gold 0, Silver 1, Bronze 2).
    template <typename MedalEnum>
    requires std::is_enum_v<MedalEnum>
    static int Index(MedalEnum medal) { return static_cast<int>(medal); }

    /// One of forward, right, back or left, chosen uniformly; the argument is ignored.
    static glm::vec3 Rand(const glm::vec3& value);
    /// The rank with its English ordinal suffix: 1st, 2nd, 3rd, 11th, 21st.
    static std::string Rank(int rank);
    /// Red, green and blue as six upper-case hexadecimal digits RRGGBB.
    static std::string Hex(const glm::vec4& color);
    /// A random variation of a nickname: blanks to "-" or "_", lower case, brackets, a number or a symbol.
    static std::string AlterNickname(const std::string& nickname);

    /// A uniformly chosen element, or T{} for an empty list.
    template <typename T>
    static T PickRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    /// The elements' texts joined by "-", for log lines.
    template <typename T>
    static std::string Print(const std::vector<T>& list) {
        std::ostringstream out;
        for (size_t i = 0; i < list.size(); ++i) out << (i > 0 ? "-" : "") << list[i];
        return out.str();
    }

    /// Removes and returns element 0; T{} for an empty list.
    template <typename T>
    static T RemoveFirst(std::vector<T>& list) {
        if (list.empty()) return T{};
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

    /// Removes and returns the last element; T{} for an empty list.
    template <typename T>
    static T RemoveLast(std::vector<T>& list) {
        if (list.empty()) return T{};
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    /// For each index in turn, swaps it with an index drawn from the whole list.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Range(0, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace Tavrin
