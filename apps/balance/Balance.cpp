/*
 * Turns a skill list into Skill records, and the figures gathered for them into CSV text or a PNG
 * bar chart. The functions keep no state between calls: ParseSkills makes the list, and ToCsv and
 * WriteChart read the finished LevelStats. WriteChart ties each LevelStats to a skill by name, so
 * it needs the list the figures were made with. It paints everything into an image in memory with
 * FillRect and DrawNumber, and touches the file only in its last step.
 */
#include "apps/balance/Balance.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/render/Image.h"

namespace balance {

namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "0.6s" leaves ptr before end and fails. Empty text fails too, which is how ParseSkills notices a
// missing field.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Digits 0-9 as 3 x 5 pixel glyphs, one row per string, '#' set.
constexpr const char* Digits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

// The loops are clipped to the image, so a rectangle that hangs over an edge loses only the pixels
// outside. A width or height of 0 draws nothing, as for the bar of a level that was never cleared.
void FillRect(ph::Image& image, int x0, int y0, int w, int h, ph::Color32 c) {
    for (int y = std::max(0, y0); y < std::min(image.Height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.Width(), x0 + w); ++x) image.Set(x, y, c);
}

// Takes numbers of 0 or more only: a minus sign has no glyph and would index outside Digits.
void DrawNumber(ph::Image& image, int number, int centreX, int top, int scale, ph::Color32 c) {
    const std::string text = std::to_string(number);
    // A digit takes three cells and a gap of one, and the last gap is dropped. "100" at scale 2 is
    // 3 * 4 * 2 - 2 = 22 pixels wide and starts 11 left of centreX.
    const int width = static_cast<int>(text.size()) * 4 * scale - scale;
    int x = centreX - width / 2;
    for (char ch : text) {
        const auto& glyph = Digits[ch - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row][col] == '#')
                    FillRect(image, x + col * scale, top + row * scale, scale, scale, c);
        x += 4 * scale;
    }
}

}  // namespace

ph::Result<std::vector<Skill>> ParseSkills(const std::string& text) {
    std::vector<Skill> skills;
    std::stringstream list(text);
    std::string entry;
    // Empty text gives no entry and ends in "no skill given". A trailing comma adds no entry, but
    // two commas in a row give an empty one, which fails for want of a name.
    while (std::getline(list, entry, ',')) {
        std::stringstream parts(entry);
        std::string name, reaction, mistake;
        std::getline(parts, name, ':');
        std::getline(parts, reaction, ':');
        std::getline(parts, mistake, ':');
        Skill s;
        s.name = name;
        // The order matters: each range check reads its number only after ParseFloat has
        // succeeded.
        if (name.empty() || !ParseFloat(reaction, s.reactionTime) || s.reactionTime <= 0 ||
            !ParseFloat(mistake, s.mistakeRate) || s.mistakeRate < 0 || s.mistakeRate > 1)
            return ph::Fail("skill '" + entry +
                            "': expected name:reaction:mistake with a reaction above 0 and a "
                            "mistake rate from 0 to 1");
        skills.push_back(s);
    }
    if (skills.empty()) return ph::Fail("no skill given");
    return skills;
}

std::string ToCsv(const std::vector<LevelStats>& stats) {
    std::ostringstream out;
    out << "level,skill,runs,cleared,clearRate,levelTime,meanTimeLeft,meanPlayTime\n";
    char line[256];
    for (const LevelStats& s : stats) {
        // The name goes in unquoted. ParseSkills splits its text at commas, so a name from there
        // can't hold one and shift the columns.
        std::snprintf(line, sizeof line, "%d,%s,%d,%d,%.3f,%.1f,%.2f,%.2f\n", s.level,
                      s.skill.c_str(), s.runs, s.cleared, static_cast<double>(s.ClearRate()),
                      static_cast<double>(s.levelTime), static_cast<double>(s.meanTimeLeft),
                      static_cast<double>(s.meanPlayTime));
        out << line;
    }
    return out.str();
}

ph::Result<void> WriteChart(const std::vector<LevelStats>& stats, const std::vector<Skill>& skills,
                            const std::string& path) {
    if (stats.empty() || skills.empty()) return ph::Fail("nothing to chart");
    // The range is searched for, so the figures may come in any order. A level without figures
    // inside the range keeps an empty group.
    std::int32_t first = stats.front().level, last = stats.front().level;
    for (const LevelStats& s : stats) {
        first = std::min(first, s.level);
        last = std::max(last, s.level);
    }
    const int levels = last - first + 1;
    const int skillCount = static_cast<int>(skills.size());
    // Three skills give groups of 3 * 10 + 10 = 40 pixels, so 20 levels make an image 40 + 20 * 40
    // + 20 = 860 wide.
    const int barW = 10, groupW = skillCount * barW + 10;
    const int left = 40, right = 20, top = 20, plotH = 300, bottom = 40;
    const int width = left + levels * groupW + right;
    const int height = top + plotH + bottom;
    ph::Image image(width, height, {252, 248, 240, 255});
    const ph::Color32 axis{70, 80, 95, 255};
    const ph::Color32 grid{225, 220, 210, 255};
    const ph::Color32 palette[] = {{76, 175, 120, 255},
                                   {242, 169, 59, 255},
                                   {90, 169, 230, 255},
                                   {232, 80, 91, 255},
                                   {150, 110, 200, 255}};
    // Five lines from 100 % at y 20 down to 0 % at y 320, 75 pixels apart. The axes are drawn
    // afterwards and cover the lowest one.
    for (int q = 0; q <= 4; ++q)
        FillRect(image, left, top + plotH * q / 4, levels * groupW, 1, grid);
    FillRect(image, left - 2, top, 2, plotH + 2, axis);
    FillRect(image, left - 2, top + plotH, levels * groupW + 2, 2, axis);
    DrawNumber(image, 100, left - 20, top - 2, 2, axis);
    DrawNumber(image, 0, left - 12, top + plotH - 5, 2, axis);

    for (const LevelStats& s : stats) {
        // The skill's place in the list sets both its colour and its bar's place in the group, so
        // a skill looks the same at every level. Figures of a skill not in the list are left out.
        int k = 0;
        while (k < skillCount && skills[static_cast<std::size_t>(k)].name != s.skill) ++k;
        if (k == skillCount) continue;
        const ph::Color32 colour = palette[k % 5];
        // With three skills and first = 1, the second skill at level 3 starts at 40 + 2 * 40 + 5 +
        // 10 = 135.
        const int x = left + (s.level - first) * groupW + 5 + k * barW;
        // y grows downwards, so a bar starts at its upper end: a clear rate of 0.5 gives 150
        // pixels, from y 170 to the base at 320.
        const int barH = static_cast<int>(s.ClearRate() * static_cast<float>(plotH));
        FillRect(image, x, top + plotH - barH, barW - 2, barH, colour);
        // Time left as a share of the clock: a dark dot over the bar.
        if (s.cleared > 0 && s.levelTime > 0) {
            const float share = std::clamp(s.meanTimeLeft / s.levelTime, 0.0f, 1.0f);
            const int y = top + plotH - static_cast<int>(share * static_cast<float>(plotH));
            FillRect(image, x, y - 2, barW - 2, 5, axis);
        }
    }
    // Above 30 levels only the first and the multiples of 5 are labelled, which keeps the numbers
    // from running into each other.
    for (int level = first; level <= last; ++level)
        if (levels <= 30 || level % 5 == 0 || level == first)
            DrawNumber(image, level, left + (level - first) * groupW + groupW / 2, top + plotH + 10,
                       2, axis);
    return image.WritePng(path);
}

}  // namespace balance
