// WaveOutput: sends everything the sound device plays in this test process
// to a WAV file, through OpenAL Soft's "wave" back end, so a test can check
// what was heard. The settings must be in the environment before the first
// OpenAL call of the process, so they are made by a global test
// environment, once per process, in a folder of its own (tests run in
// parallel processes). The file starts anew each time the device opens and
// is complete once it closes: a test opens the device, plays, closes it with
// ph::AudioDevice::Close() and then reads Heard().
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/resources/FileBytes.h"

namespace ph::testing {

// The rate the wave back end writes at.
inline constexpr int WaveOutputRate = 22050;

class WaveOutput : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pairheap-wave-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        Folder() = pattern;
        const std::filesystem::path conf = Folder() / "alsoft.conf";
        std::ofstream out(conf);
        out << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = " << WaveOutputRate
            << "\n[wave]\nfile = " << File().string() << "\n";
        out.close();
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    }
    void TearDown() override {
        AudioDevice::Close();
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }

    // The file the device writes.
    static std::filesystem::path File() { return Folder() / "heard.wav"; }

    // What the device played since it was last opened, as 16-bit samples with
    // the channels interleaved (stereo). Closes the device first.
    static PcmData Heard() {
        AudioDevice::Close();
        Result<Bytes> bytes = FileBytes::Read(File());
        if (!bytes) {
            ADD_FAILURE() << bytes.Error();
            return {};
        }
        Result<PcmData> pcm = WavCodec::Decode(*bytes, File().string());
        if (!pcm) {
            ADD_FAILURE() << pcm.Error();
            return {};
        }
        return std::move(pcm).Value();
    }

private:
    static std::filesystem::path& Folder() {
        static std::filesystem::path folder;
        return folder;
    }
};

inline ::testing::Environment* const waveOutputEnvironment =
    ::testing::AddGlobalTestEnvironment(new WaveOutput);

// The largest sample magnitude, 0 to 1, of the first channel between two
// moments (seconds from the start; `to` past the end means the end).
inline double Peak(const PcmData& pcm, double from = 0, double to = 1e9) {
    const std::size_t frames = pcm.Frames();
    const auto begin = static_cast<std::size_t>(std::max(0.0, from * pcm.sampleRate));
    const auto end = std::min(frames, static_cast<std::size_t>(std::max(0.0, to * pcm.sampleRate)));
    int peak = 0;
    for (std::size_t i = begin; i < end; ++i)
        peak =
            std::max(peak, std::abs(int{pcm.samples[i * static_cast<std::size_t>(pcm.channels)]}));
    return peak / 32768.0;
}

// The frequency of a steady tone on the first channel, from the upward zero
// crossings between its first and last crossing.
inline double ToneFrequency(const PcmData& pcm) {
    std::vector<std::size_t> ups;
    const auto channels = static_cast<std::size_t>(pcm.channels);
    for (std::size_t i = 1; i < pcm.Frames(); ++i)
        if (pcm.samples[(i - 1) * channels] < 0 && pcm.samples[i * channels] >= 0) ups.push_back(i);
    if (ups.size() < 3) return 0;
    return static_cast<double>(ups.size() - 1) * pcm.sampleRate /
           static_cast<double>(ups.back() - ups.front());
}

// A sine tone clip: `seconds` long at `frequency`, amplitude 0.5, mono.
inline std::shared_ptr<AudioClip> ToneClip(double frequency, double seconds,
                                           int rate = WaveOutputRate) {
    PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = rate;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    pcm.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(
            16384 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate)));
    return std::make_shared<AudioClip>("tone", std::move(pcm));
}

}  // namespace ph::testing
