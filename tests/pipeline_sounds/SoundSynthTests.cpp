// The synthesiser over the game's own recipes and small ones made to show a
// fault: lengths, headroom, loudness, the music's seam, and output that
// never changes for the same recipe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/FileBytes.h"
#include "pipeline/sounds/SoundBuild.h"
#include "pipeline/sounds/SoundRecipe.h"
#include "pipeline/sounds/SoundSynth.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path ContentDir = PH_CONTENT_DIR;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SoundRecipe Recipe(const std::string& json) {
    ph::Result<SoundRecipe> r = SoundRecipe::Parse(json, "Test", "Test.json");
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.Ok() ? *r : SoundRecipe{};
}

SoundRecipe ContentRecipe(const std::string& name) {
    const fs::path file = ContentDir / "sounds" / (name + ".json");
    ph::Result<SoundRecipe> r = SoundRecipe::Parse(ReadText(file), name, file.string());
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.Ok() ? *r : SoundRecipe{};
}

std::vector<std::string> ContentRecipeNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ContentDir / "sounds"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

double Db(double level) {
    return 20 * std::log10(level);
}

int PeakOf(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    return peak;
}

// RMS of the loudest tenth of a second, as a level from 0 to 1.
double LoudestTenth(const ph::PcmData& pcm) {
    const std::size_t window = std::min<std::size_t>(pcm.samples.size(), pcm.sampleRate / 10);
    double loudest = 0;
    for (std::size_t start = 0; start + window <= pcm.samples.size(); start += window / 4) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return std::sqrt(loudest) / 32767.0;
}

TEST(SoundSynth, EveryGameSoundHasItsLengthHeadroomAndLoudness) {
    for (const std::string& name : ContentRecipeNames()) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe = ContentRecipe(name);
        const ph::PcmData pcm = SoundSynth::Render(recipe);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.samples.size(),
                  static_cast<std::size_t>(std::lround(recipe.duration * recipe.sampleRate)));
        // Never at full scale: the ceiling is the recipe's peak, at most -0.1 dBFS.
        const int peak = PeakOf(pcm.samples);
        EXPECT_LE(peak, std::lround(32767 * std::pow(10.0, recipe.peak / 20)) + 1);
        EXPECT_LT(peak, 32767);
        // At the loudness asked for, or below it where the ceiling held it back.
        const double loudness = Db(LoudestTenth(pcm));
        EXPECT_LT(loudness, recipe.loudness + 1.0);
        EXPECT_GT(loudness, recipe.loudness - 6.0);
        if (!recipe.loop) {
            // Faded at both ends, so starting and stopping it does not click.
            EXPECT_EQ(pcm.samples.front(), 0);
            EXPECT_EQ(pcm.samples.back(), 0);
        }
    }
}

TEST(SoundSynth, EverySoundOfTheTableHasARecipeAndNoRecipeIsSpare) {
    const nlohmann::json table =
        nlohmann::json::parse(ReadText(ContentDir / "tables" / "SoundInfo.json"));
    std::set<std::string> wanted;
    for (const auto& row : table.at("data")) {
        const std::string path = row.at("filePath").get<std::string>();
        ASSERT_EQ(path.rfind("Sounds/", 0), 0u) << path;
        wanted.insert(path.substr(std::string("Sounds/").size()));
    }
    const std::vector<std::string> names = ContentRecipeNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), wanted);
}

TEST(SoundSynth, MusicLoopsForAboutAMinuteWithoutASeam) {
    const SoundRecipe recipe = ContentRecipe("BGMain");
    ASSERT_TRUE(recipe.loop);
    EXPECT_NEAR(recipe.duration, 60, 5);
    const ph::PcmData pcm = SoundSynth::Render(recipe);
    const std::vector<std::int16_t>& s = pcm.samples;
    ASSERT_GT(s.size(), 1000u);
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // No click: the step from the last sample back to the first is no larger
    // than steps the music itself makes.
    const int usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual);
    // Nor a gap: the music does not fall silent on either side of the seam.
    const auto rms = [&](std::size_t from, std::size_t count) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
        return std::sqrt(sum / static_cast<double>(count));
    };
    const std::size_t twentieth = static_cast<std::size_t>(pcm.sampleRate / 20);
    const double whole = Db(rms(0, s.size()));
    EXPECT_GT(Db(rms(s.size() - twentieth, twentieth)), whole - 15);
    EXPECT_GT(Db(rms(0, twentieth)), whole - 15);
}

TEST(SoundSynth, LoopCarriesWhatRingsPastTheEndIntoTheStart) {
    // A long note that starts near the end of a one-second loop, and echoes:
    // both must come back in at the start, continuing the waveform.
    const char* json = R"({"duration": 1, "sampleRate": 8000, "loop": true,
        "echo": {"delay": 0.3, "feedback": 0.5, "mix": 0.5},
        "layers": [{"notes": "r:0.8 200:0.6", "envelope": {"attack": 0.05, "decay": 0,
                    "sustain": 1, "release": 0.1}}]})";
    const ph::PcmData looped = SoundSynth::Render(Recipe(json));
    const std::vector<std::int16_t>& s = looped.samples;
    // A sine of 200 Hz at this rate moves at most this much per sample.
    const double amplitude = PeakOf(s);
    const double largestStep = amplitude * 2 * std::numbers::pi * 200 / 8000 * 1.05;
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // The note's tail is there at the start.
    EXPECT_GT(PeakOf({s.begin(), s.begin() + 800}), amplitude * 0.3);

    // The same recipe as a one-shot ends in silence and starts with none of it.
    std::string once = json;
    once.replace(once.find("\"loop\": true"), 12, "\"loop\": false");
    const ph::PcmData plain = SoundSynth::Render(Recipe(once));
    EXPECT_LT(PeakOf({plain.samples.begin(), plain.samples.begin() + 800}), amplitude * 0.01);
}

TEST(SoundSynth, SameRecipeGivesTheSameBytes) {
    for (const char* name : {"Freezen", "OpenBox", "StrengthFlyEnd"}) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe = ContentRecipe(name);
        EXPECT_EQ(SoundSynth::Render(recipe).samples, SoundSynth::Render(recipe).samples);
    }
    // The seed is what makes noise differ, and nothing else does.
    const char* noise =
        R"({"duration": 0.2, "seed": %d, "layers": [{"wave": "noise", "notes": "x:0.1"}]})";
    char one[200], two[200];
    std::snprintf(one, sizeof one, noise, 1);
    std::snprintf(two, sizeof two, noise, 2);
    EXPECT_NE(SoundSynth::Render(Recipe(one)).samples, SoundSynth::Render(Recipe(two)).samples);
}

TEST(SoundBuild, WritesEachRecipeAsAClipTheGameCanLoad) {
    ph::testing::TempFolder folder;
    folder.Write("recipes/Beep.json", R"({"duration": 0.2, "layers": [{"notes": "A5:0.1"}]})");
    folder.Write("recipes/Boop.json",
                 R"({"duration": 0.3, "sampleRate": 22050, "layers": [{"notes": "A4:0.1"}]})");
    folder.Write("recipes/readme.txt", "not a recipe");
    ph::Result<std::vector<std::string>> made =
        SoundBuild::Run(folder.Path() / "recipes", folder.Path() / "data");
    ASSERT_TRUE(made.Ok()) << made.Error();
    EXPECT_EQ(*made, (std::vector<std::string>{"Beep", "Boop"}));

    const fs::path boop = folder.Path() / "data" / "resources" / "Sounds" / "Boop.wav";
    EXPECT_EQ(SoundBuild::ClipFile(folder.Path() / "data", "Boop"), boop);
    ph::Result<ph::Bytes> bytes = ph::FileBytes::Read(boop);
    ASSERT_TRUE(bytes.Ok()) << bytes.Error();
    ph::Result<std::shared_ptr<ph::AudioClip>> clip =
        ph::AudioClip::Decode(*bytes, "Boop", boop.string());
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    EXPECT_EQ((*clip)->Frequency(), 22050);
    EXPECT_NEAR((*clip)->Length(), 0.3f, 1e-4);

    // A second build writes the same bytes.
    ASSERT_TRUE(SoundBuild::Run(folder.Path() / "recipes", folder.Path() / "again").Ok());
    EXPECT_EQ(*ph::FileBytes::Read(folder.Path() / "again" / "resources" / "Sounds" / "Boop.wav"),
              *bytes);
}

TEST(SoundBuild, StopsAtARecipeThatDoesNotRead) {
    ph::testing::TempFolder folder;
    folder.Write("recipes/Good.json", R"({"duration": 0.2, "layers": [{"notes": "A5:0.1"}]})");
    folder.Write("recipes/Typo.json", R"({"duration": 0.2, "layers": [{"nots": "A5:0.1"}]})");
    ph::Result<std::vector<std::string>> made =
        SoundBuild::Run(folder.Path() / "recipes", folder.Path() / "data");
    ASSERT_FALSE(made.Ok());
    EXPECT_THAT(made.Error(), HasSubstr("Typo.json: layers[0].nots: unknown field"));

    ph::Result<std::vector<std::string>> none =
        SoundBuild::Run(folder.Path() / "nowhere", folder.Path() / "data");
    ASSERT_FALSE(none.Ok());
    EXPECT_THAT(none.Error(), HasSubstr("not a folder of sound recipes"));
}

}  // namespace
