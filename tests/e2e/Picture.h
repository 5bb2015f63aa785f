#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/CanvasScaler.h"

namespace e2e {

/// A saved screenshot, read back as RGBA.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;

    bool Load(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!data) return false;
        rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
        return true;
    }
    /// The colour at a pixel, 0 to 1; points outside are clamped to the edge.
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
                  y = std::clamp(static_cast<int>(p.y), 0, h - 1);
        const unsigned char* px =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
    /// A point of the 9:16 picture (0..1 from the top left), letterboxed in the drawable as the renderer
    /// does.
    glm::vec2 Point(float u, float v) const {
        const float vw = std::min(static_cast<float>(w), static_cast<float>(h) * 9.0f / 16.0f);
        const float vh = vw * 16.0f / 9.0f;
        return {(static_cast<float>(w) - vw) / 2.0f + u * vw, (static_cast<float>(h) - vh) / 2.0f + v * vh};
    }
    /// A point of the canvas (pixels from the top left) in the picture: the canvas fills the picture, 1080
    /// wide or 1920 tall, grown to the picture's shape.
    glm::vec2 CanvasPoint(glm::vec2 c) const {
        const glm::vec2 canvas = engine::ScaledCanvas({w, h});
        return c * static_cast<float>(w) / canvas.x;
    }
};

/// Flat shading scales a colour by the light on its face: a pixel shows a colour when it is some shade of it.
inline bool ShadeOf(glm::vec3 pixel, glm::vec4 color) {
    const glm::vec3 c(color);
    const float k = glm::dot(pixel, c) / glm::max(glm::dot(c, c), 1e-4f);
    return k > 0.45f && k < 1.35f && glm::length(pixel - k * c) < 0.07f;
}

}  // namespace e2e
