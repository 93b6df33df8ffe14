// SoundInfo: the clip and start delay of one named sound.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "game/core/XlsxField.h"

namespace XlsxInfo {

// A row of the sound table: `id` is a sound type number, `filePath` the
// clip's resource path, `delayTime` the seconds before the effect starts.
struct SoundInfo {
    static constexpr const char* TypeName = "SoundInfo";

    std::int32_t id = 0;
    std::string filePath;
    float delayTime = 0;

    // A member-wise copy.
    SoundInfo Clone() const { return *this; }

    // The table's columns, for the JSON reader.
    static constexpr auto Fields() {
        return std::tuple{XlsxField<SoundInfo, std::int32_t>{"id", &SoundInfo::id},
                          XlsxField<SoundInfo, std::string>{"filePath", &SoundInfo::filePath},
                          XlsxField<SoundInfo, float>{"delayTime", &SoundInfo::delayTime}};
    }
};

}  // namespace XlsxInfo
