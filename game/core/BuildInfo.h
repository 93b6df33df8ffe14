// BuildInfo: the build record the application ships as the text resource
// "BuildInfo" (written by the content build). Member names are the JSON keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct BuildInfo {
    // The version shown to the player.
    std::string GameVersion;
    // The internal build number.
    std::int32_t InternalGameVersion = 0;
    // The store page on the other mobile platform (not read by the game).
    std::string IOSAppUrl;
    // The store page the rating window opens.
    std::string AndroidAppUrl;

    // Reads the record from its JSON text. Absent members keep their empty
    // values; text that is not a JSON object, or a member of the wrong type,
    // is a failure naming the member.
    static ph::Result<BuildInfo> Parse(std::string_view jsonText);
};
