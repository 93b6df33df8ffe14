// SoundBuild: the sound step of the content build. Every recipe in a folder
// ("<Name>.json") becomes the clip "<out>/resources/Sounds/<Name>.wav", the
// resource the sound table names "Sounds/<Name>".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class SoundBuild {
public:
    // Synthesises every recipe of `recipes` into `out`, in name order, and
    // gives the names made. Stops at the first recipe that does not read
    // (the failure names its file and field) or file that cannot be written.
    static ph::Result<std::vector<std::string>> Run(const std::filesystem::path& recipes,
                                                    const std::filesystem::path& out);

    // Where the clip of sound `name` goes below `out`.
    static std::filesystem::path ClipFile(const std::filesystem::path& out,
                                          const std::string& name);
};
