/*
 * Turns a folder of JSON recipes into WAV clips, taking each file through read, parse, render,
 * encode and write before the next one starts. The file stem serves as both the recipe's name and
 * the clip's name. The first failure ends the run, and clips written before it stay on disk. A
 * folder without recipes gives an empty list, not a failure.
 */
#include "pipeline/sounds/SoundBuild.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/WavCodec.h"
#include "engine/resources/FileBytes.h"
#include "pipeline/sounds/SoundRecipe.h"
#include "pipeline/sounds/SoundSynth.h"

namespace fs = std::filesystem;

fs::path SoundBuild::ClipFile(const fs::path& out, const std::string& name) {
    return out / "resources" / "Sounds" / (name + ".wav");
}

ph::Result<std::vector<std::string>> SoundBuild::Run(const fs::path& recipes, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(recipes, ec))
        return ph::Fail(recipes.string() + ": not a folder of sound recipes");
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(recipes, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) return ph::Fail(recipes.string() + ": " + ec.message());
    // Directory iteration has no fixed order; sorting makes the returned names, and which of
    // several bad recipes is reported first, the same on every run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> made;
    for (const fs::path& file : files) {
        ph::Result<ph::Bytes> bytes = ph::FileBytes::Read(file);
        if (!bytes) return ph::Fail(bytes.Error());
        const std::string name = file.stem().string();
        ph::Result<SoundRecipe> recipe = SoundRecipe::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name,
            file.string());
        if (!recipe) return ph::Fail(recipe.Error());
        const ph::Bytes wav = ph::WavCodec::Encode(SoundSynth::Render(*recipe));
        const fs::path target = ClipFile(out, name);
        fs::create_directories(target.parent_path(), ec);
        if (ph::Result<void> written = ph::FileBytes::Write(target, wav); !written)
            return ph::Fail(written.Error());
        made.push_back(name);
    }
    return made;
}
