/*
 * Splits marked-up text into runs of one size and colour without copying characters. Parse scans
 * for '<', lets ReadTag decide whether a tag starts there, closes the current run and then pushes
 * or pops a style; whatever ReadTag rejects stays in the run as ordinary text. Sizes and colours
 * sit on separate stacks, which is why the two kinds of tag may overlap freely. Strip reuses Parse
 * and joins the runs.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Limit for each style stack. ReadTag refuses an opening tag at this depth, so the pushes in Parse
// stay within the arrays.
constexpr size_t kMaxDepth = 32;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits with an optional fraction ("36", "40.5"): what a size tag holds. Parsed by hand because the web
// build's C++ library has no floating-point from_chars.
bool ParseSize(std::string_view s, float& size) {
    // The digits build one whole number and scale remembers the decimal places: "40.5" gives v =
    // 405 and scale = 0.1, hence 40.5.
    double v = 0.0, scale = 1.0;
    bool digits = false, fraction = false;
    for (char c : s) {
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (fraction) scale /= 10.0;
            v = v * 10.0 + (c - '0');
            // The limit applies to v before scaling, so digits after the point count towards it
            // too.
            if (v > 1e6) return false;
        } else {
            return false;
        }
    }
    // Rejects an empty string, a lone "." and zero; size is left as it was on failure.
    if (!digits || !(v > 0.0)) return false;
    size = static_cast<float>(v * scale);
    return true;
}

// The top of each stack is the style in force; depth 0 means the base style given to Parse.
struct Styles {
    std::array<float, kMaxDepth> sizes{};
    std::array<glm::vec4, kMaxDepth> colors{};
    size_t sizeDepth = 0;
    size_t colorDepth = 0;
};

enum class Tag { None, OpenSize, CloseSize, OpenColor, CloseColor };

// Reads the tag that starts at text[i] == '<'; on success sets `length` to its byte count.
Tag ReadTag(std::string_view text, size_t i, const Styles& st, size_t& length, float& size,
            glm::vec4& color) {
    // The first '>' closes the candidate, even past another '<'. In "a<b <size=20>" the first '<'
    // yields the body "b <size=20", which is no tag; Parse then moves on one byte and finds the
    // real tag at the second '<'.
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos) return Tag::None;
    const std::string_view body = text.substr(i + 1, close - i - 1);
    length = close - i + 1;
    // Refusing a closing tag with an empty stack also keeps the depth from wrapping below zero in
    // Parse.
    if (body == "/size") return st.sizeDepth > 0 ? Tag::CloseSize : Tag::None;
    if (body == "/color") return st.colorDepth > 0 ? Tag::CloseColor : Tag::None;
    if (body.starts_with("size=") && st.sizeDepth < kMaxDepth && ParseSize(body.substr(5), size))
        return Tag::OpenSize;
    if (body.starts_with("color=") && st.colorDepth < kMaxDepth &&
        RichText::ParseHexColor(body.substr(6), color))
        return Tag::OpenColor;
    return Tag::None;
}

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, glm::vec4& color) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    // Collected locally so that a bad digit late in the string leaves color untouched. Alpha
    // starts at 1 for the six-digit form: "#FF8000" gives 1, 128/255, 0 and 1.
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t c = 0; c * 2 + 1 < hex.size(); ++c) {
        const int hi = HexDigit(hex[1 + c * 2]), lo = HexDigit(hex[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void RichText::Parse(std::string_view text, float baseSize, glm::vec4 baseColor, std::vector<TextRun>& out) {
    out.clear();
    Styles st;
    auto currentSize = [&] { return st.sizeDepth ? st.sizes[st.sizeDepth - 1] : baseSize; };
    auto currentColor = [&] { return st.colorDepth ? st.colors[st.colorDepth - 1] : baseColor; };
    auto append = [&](size_t begin, size_t end) {
        if (begin >= end) return;
        out.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end), currentSize(),
                       currentColor(), st.colorDepth > 0});
    };
    size_t runStart = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t length = 0;
        float size = 0.f;
        glm::vec4 color{1.f};
        const Tag tag = ReadTag(text, i, st, length, size, color);
        if (tag == Tag::None) {
            ++i;
            continue;
        }
        // The run must be added before the stacks change, since append reads the style in force.
        // "a<size=40>b</size>" gives bytes 0 to 1 in the base size and 10 to 11 in size 40.
        append(runStart, i);
        switch (tag) {
            case Tag::OpenSize:
                st.sizes[st.sizeDepth++] = size;
                break;
            case Tag::CloseSize:
                --st.sizeDepth;
                break;
            case Tag::OpenColor:
                st.colors[st.colorDepth++] = color;
                break;
            case Tag::CloseColor:
                --st.colorDepth;
                break;
            case Tag::None:
                break;
        }
        i += length;
        runStart = i;
    }
    append(runStart, text.size());
}

void RichText::Strip(std::string_view text, std::string& out) {
    out.clear();
    // Kept between calls to reuse its storage, one per thread. The size and colour passed to Parse
    // are arbitrary, as only the offsets are read.
    thread_local std::vector<TextRun> runs;
    Parse(text, 1.f, glm::vec4(1.f), runs);
    for (const TextRun& r : runs) out.append(text.substr(r.begin, r.end - r.begin));
}

}  // namespace engine
