/*
 * Makes random directions, rank and colour texts and variations of nicknames. Rank leaves the
 * suffix to Texts, so it follows the language in use; AlterNickname takes its chances from
 * Utilities and its number or symbol from engine::Random.
 */
#include "game/frame/Extensions.h"

#include <algorithm>
#include <cstdio>

#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"

namespace Tavrin {

glm::vec3 Extensions::Rand(const glm::vec3&) {
    static const std::array<glm::vec3, 4> directions = {glm::vec3(0.f, 0.f, 1.f), glm::vec3(1.f, 0.f, 0.f),
                                                        glm::vec3(0.f, 0.f, -1.f), glm::vec3(-1.f, 0.f, 0.f)};
    return directions[static_cast<size_t>(engine::Random::Range(0, 4))];
}

std::string Extensions::Rank(int rank) {
    return Texts::Ordinal(rank);
}

std::string Extensions::Hex(const glm::vec4& color) {
    auto channel = [](float value) {
        // Truncated like every other float-to-integer conversion in the game: 0.5 is 127, "7F".
        return static_cast<unsigned>(std::clamp(value, 0.f, 1.f) * 255.f);
    };
    // Six digits and the terminating zero need 7 bytes. The clamp in channel keeps each value at
    // 255 or less, so two digits are enough for it.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

std::string Extensions::AlterNickname(const std::string& nickname) {
    std::string name = nickname;
    if (name.find(' ') != std::string::npos) {
        // Drawn once, so all blanks of a name become the same character.
        const char blank = Utilities::fiftyPercent() ? '-' : '_';
        std::replace(name.begin(), name.end(), ' ', blank);
    }
    if (Utilities::fiftyPercent()) {
        // ASCII letters only: the bytes of other scripts in UTF-8 stay as they are.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // One draw decides between the branches, so a name gets at most one decoration: 0.3 fails the
    // first test and passes the second, which appends a number; above 0.7 nothing is added.
    const float r = Utilities::possibility();
    if (r <= 0.1f) {
        name = Utilities::fiftyPercent() ? "(" + name + ")" : "[" + name + "]";
    } else if (r <= 0.5f) {
        name += std::to_string(engine::Random::Range(1, 999));
    } else if (r <= 0.7f) {
        const std::string& symbol =
            punctuation[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(punctuation.size())))];
        name = Utilities::fiftyPercent() ? name + symbol : symbol + name;
    }
    return name;
}

}  // namespace Tavrin
