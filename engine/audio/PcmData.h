// PcmData: decoded sound as the audio service keeps it, 16-bit signed samples
// with the channels interleaved (left, right, left, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ph {

struct PcmData {
    int channels = 1;    // 1 (mono) or 2 (stereo)
    int sampleRate = 0;  // sample frames per second
    std::vector<std::int16_t> samples;

    // Sample frames: one sample per channel each.
    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Length in seconds at the sample rate.
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

}  // namespace ph
