#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "FreshStart.h"

namespace {

namespace fs = std::filesystem;

// Names the game gives its tags, layers, events and states: the game registers them, so the engine never
// spells one out as a string of its own.
const std::vector<std::string> kGameWords = {
    "Player",    "Enemy",    "Collectible", "CharacterPiece", "Obstacle",
    "Bonus",     "Detector", "GridCell",    "MergeSlot",      "Environment",
    "Character", "MergeUI",  "DidFadeIn",   "DidFadeOut",     "Idle",
    "Run",       "Die",      "Eat",
};

/// Every quoted game word in the sources under `engine`, one line each: "file:line: "word"".
std::vector<std::string> GameWordsIn(const fs::path& engine) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> found;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            for (const std::string& word : kGameWords)
                if (line.find('"' + word + '"') != std::string::npos)
                    found.push_back(fs::relative(file, engine).generic_string() + ":" +
                                    std::to_string(number) + ": \"" + word + "\"");
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

using EngineWords = FreshStart;

TEST_F(EngineWords, TheEngineSpellsNoGameWord) {
    const std::vector<std::string> words = GameWordsIn(fs::path(GRUMBO_SOURCE_DIR) / "src" / "engine");
    EXPECT_TRUE(words.empty()) << Lines(words);
}

TEST_F(EngineWords, APlantedWordIsNamedWithItsLine) {
    const fs::path root = fs::temp_directory_path() / ("grumbo-words-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "anim");
    std::ofstream(root / "anim" / "Clip.cpp") << "// a fade\nconst char* e = \"DidFadeIn\";\n";
    // A word inside a longer name or outside quotes is the engine's own business.
    std::ofstream(root / "anim" / "Other.h") << "const char* a = \"PlayerOne\"; // Player\n";
    const std::vector<std::string> words = GameWordsIn(root);
    fs::remove_all(root);
    EXPECT_EQ(words, std::vector<std::string>{"anim/Clip.cpp:2: \"DidFadeIn\""});
}

}  // namespace
