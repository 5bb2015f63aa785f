#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ui/world/ModelLibrary.h"

namespace fs = std::filesystem;

namespace {

// The arena bought in the shop is the one the next match is played in: the window's picture of that match
// is dominated by the desert's ground, where a match in the free meadow is not.
class ArenaShopWindow : public FreshStart {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ = e2e::FreshTestFolder("grumbo-shop");
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// Plays the lines on the board of a player who has played once and holds 6800 gems (the first arena
    /// costs 6000), then a match.
    int Play(const std::string& name, const std::string& lines) {
        const fs::path data = folder_ / ("data-" + name);
        {
            const auto store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()));
            store->SetInt("MatchCount", 1);
            store->SetString("Gem", "6800");
            store->SetString("Environments", "2,0,0,0,0");
        }
        const fs::path script = folder_ / (name + ".txt");
        std::ofstream(script) << "wait 2\n"
                              << lines << "tap BattleBtn\nwait 7\nscreenshot "
                              << (folder_ / (name + ".png")).string() << "\nquit\n";
        const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) +
                                    "' --ntp-host 127.0.0.1 --seed 4 --data-dir '" + data.string() +
                                    "' --script '" + script.string() + "' >'" +
                                    (folder_ / (name + ".log")).string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    /// The most common colour of the picture's lower four fifths, in steps of 1/15.
    glm::vec3 Dominant(const std::string& name) const {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load((folder_ / (name + ".png")).string().c_str(), &w, &h, &n, 3);
        if (!data) return glm::vec3(-1.f);
        std::map<int, int> votes;
        for (int y = h / 5; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = data + (y * w + x) * 3;
                const glm::ivec3 q(glm::vec3(p[0], p[1], p[2]) / 255.f * 15.99f);
                ++votes[q.r << 8 | q.g << 4 | q.b];
            }
        stbi_image_free(data);
        const auto top = std::max_element(votes.begin(), votes.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        return glm::vec3(top->first >> 8, (top->first >> 4) & 15, top->first & 15) / 15.f;
    }
    std::string Log(const std::string& name) const { return e2e::ReadFile(folder_ / (name + ".log")); }

    fs::path folder_;
};

TEST_F(ArenaShopWindow, TheArenaBoughtAndSelectedIsWhereTheNextMatchIsPlayed) {
    // The desert is the second tile: its purchase button, then its selection button in the same place.
    const std::string shop =
        "tap EnvironmentShopBtn\nwait 0.5\npress 775 1450\nrelease 775 1450\nwait 0.5\n"
        "press 775 1450\nrelease 775 1450\nwait 1\ntap CloseBtn\nwait 0.5\n";
    ASSERT_EQ(Play("desert", shop), 0) << Log("desert");
    ASSERT_EQ(Play("meadow", ""), 0) << Log("meadow");
    const auto& library = Tavrin::ModelLibrary::Instance();
    const glm::vec3 desert(library.Environment(1)->ground), meadow(library.Environment(0)->ground);
    const glm::vec3 played = Dominant("desert"), plain = Dominant("meadow");
    EXPECT_LT(glm::distance(played, desert), glm::distance(played, meadow))
        << played.r << " " << played.g << " " << played.b;
    EXPECT_GT(glm::distance(played, plain), 0.15f) << "the two matches are played in different arenas";
}

}  // namespace
