/*
 * Loads a picture and a text index into one texture and a map of named sprites. Load reads both
 * files and passes their contents to Build, which copies the pixels and turns pixel rectangles
 * into texture coordinates. Find hands out pointers into the map, so they last only until the next
 * Build clears it. Add puts sprites with their own texture into the same map.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb/stb_image.h>

#include <fstream>
#include <sstream>

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"

namespace engine {

SpriteAtlas& SpriteAtlas::Default() {
    static SpriteAtlas atlas;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failed load is not repeated on later calls.
        tried = true;
        const std::filesystem::path dir = AssetFolder::Root() / "ui";
        atlas.Load((dir / "sprites.png").string(), (dir / "sprites.txt").string());
    }
    return atlas;
}

bool SpriteAtlas::Load(const std::string& picturePath, const std::string& indexPath) {
    std::ifstream in(indexPath);
    if (!in) {
        Log::Error("sprite index not found: ", indexPath);
        return false;
    }
    std::stringstream index;
    index << in.rdbuf();
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as Build expects. The
    // buffer can be freed right after Build, which copies it.
    unsigned char* rgba = stbi_load(picturePath.c_str(), &w, &h, &channels, 4);
    if (!rgba) {
        Log::Error("sprite picture unreadable: ", picturePath);
        return false;
    }
    const bool ok = Build(w, h, rgba, index.str());
    stbi_image_free(rgba);
    return ok;
}

// rgba must hold as many bytes as the texture's pixel buffer, and width and height must not be
// zero. A malformed index line is logged and skipped without making the result false.
bool SpriteAtlas::Build(int width, int height, const unsigned char* rgba, std::string_view indexText) {
    texture_ = std::make_unique<UiTexture>(width, height);
    std::vector<uint8_t>& pixels = texture_->EditPixels();
    std::copy(rgba, rgba + pixels.size(), pixels.begin());
    // Old entries carry the id of the texture just replaced. Sprites put in with Add go too and
    // have to be added again.
    sprites_.clear();
    const float iw = 1.f / static_cast<float>(width), ih = 1.f / static_cast<float>(height);
    std::istringstream lines{std::string(indexText)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Sprite s;
        float x = 0, y = 0, w = 0, h = 0;
        if (!(fields >> s.name >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width ||
            y + h > height) {
            Log::Error("sprite index line ", lineNumber, " is malformed: ", line);
            continue;
        }
        // Optional: numbers missing from the line leave the border at zero.
        fields >> s.border.x >> s.border.y >> s.border.z >> s.border.w;
        s.size = {w, h};
        // Rows run top down, so the bottom edge has the larger v. In a 100 by 50 picture, x 10, y
        // 20, w 30, h 10 gives uv0 (0.1, 0.6) and uv1 (0.4, 0.4).
        s.uv0 = {x * iw, (y + h) * ih};
        s.uv1 = {(x + w) * iw, y * ih};
        s.texture = texture_->id();
        // A name that occurs twice keeps its last line.
        sprites_[s.name] = s;
    }
    return true;
}

const Sprite& SpriteAtlas::white() {
    static const Sprite plain{"white", {1.f, 1.f}, glm::vec4(0.f), {0.f, 1.f}, {1.f, 0.f}, 0};
    return plain;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteAtlas::Add(Sprite sprite) {
    // The key needs its own copy, because the sprite is moved into the map together with its name.
    std::string name = sprite.name;
    sprites_.insert_or_assign(std::move(name), std::move(sprite));
}

}  // namespace engine
