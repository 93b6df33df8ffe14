// Balance: plays levels headless with the player bot many times and sums up
// how often each level is cleared and with how much time left, so designers
// can tune the level table's clocks (levelTime). Each game runs on a fresh
// scene with real frames and real physics, as the game itself would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace balance {

// A bot setting: how quickly it taps and how often it taps a wrong item.
struct Skill {
    std::string name;
    float reactionTime = 0.6f;
    float mistakeRate = 0;
};

// One level at one skill, over every run.
struct LevelStats {
    std::int32_t level = 0;
    std::string skill;
    std::int32_t runs = 0;
    std::int32_t cleared = 0;
    float levelTime = 0;
    // Mean seconds left on the clock over the cleared runs.
    float meanTimeLeft = 0;
    // Mean seconds of game time a run took (cleared or not).
    float meanPlayTime = 0;
    float ClearRate() const {
        return runs > 0 ? static_cast<float>(cleared) / static_cast<float>(runs) : 0;
    }
};

// Parses "name:reaction:mistake,name:reaction:mistake"; each reaction above
// 0 and each mistake rate from 0 to 1.
ph::Result<std::vector<Skill>> ParseSkills(const std::string& text);

// The CSV of the figures, one row per level and skill.
std::string ToCsv(const std::vector<LevelStats>& stats);

// A chart of the figures written as a PNG: clear rate per level as bars (one
// colour per skill) and the mean time left as a share of the level's clock
// as dots; the level numbers along the bottom.
ph::Result<void> WriteChart(const std::vector<LevelStats>& stats, const std::vector<Skill>& skills,
                            const std::string& path);

}  // namespace balance
