#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

/// A stretch of text in one size and one colour; begin and end are byte offsets into the source text.
struct TextRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    float size = 0.f;
    glm::vec4 color{1.f};
    bool colored = false;  ///< inside a colour tag (else the base colour)
};

/// The markup of interface texts: <size=N>...</size> and <color=#RRGGBB>...</color> (or #RRGGBBAA), nested in
/// any order. A closing tag ends the innermost open tag of its kind; tags left open run to the end of the
/// text; anything that is not a well-formed tag (a closing tag with nothing open among them) is shown as
/// written.
class RichText {
  public:
    /// Replaces `out` with the runs of `text`, in order; the stretches between tags, empty ones dropped.
    static void Parse(std::string_view text, float baseSize, glm::vec4 baseColor, std::vector<TextRun>& out);
    /// Reads "#RRGGBB" or "#RRGGBBAA"; false (and color untouched) otherwise.
    static bool ParseHexColor(std::string_view hex, glm::vec4& color);
    /// The text without its tags.
    static void Strip(std::string_view text, std::string& out);
};

}  // namespace engine
