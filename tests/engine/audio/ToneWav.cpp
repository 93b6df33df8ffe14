// Writes the tone the Ogg decoding cases are encoded from:
//   tonewav <out.wav> <channels> <seconds>
// A 441 Hz sine at about a third of full scale, 22050 frames per second.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/resources/resources.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tonewav <out.wav> <channels> <seconds>\n");
        return 2;
    }
    ph::PcmData pcm;
    pcm.channels = std::atoi(argv[2]);
    pcm.sampleRate = 22050;
    const double seconds = std::atof(argv[3]);
    if (pcm.channels < 1 || pcm.channels > 2 || seconds <= 0) {
        std::fprintf(stderr, "tonewav: channels are 1 or 2, seconds above 0\n");
        return 2;
    }
    const auto frames = static_cast<long>(seconds * pcm.sampleRate + 0.5);
    for (long i = 0; i < frames; ++i) {
        const double v = 11000.0 * std::sin(2 * 3.14159265358979 * 441.0 * static_cast<double>(i) /
                                            pcm.sampleRate);
        for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(static_cast<std::int16_t>(v));
    }
    if (auto r = ph::FileBytes::Write(argv[1], ph::WavCodec::Encode(pcm)); !r) {
        std::fprintf(stderr, "tonewav: %s\n", r.Error().c_str());
        return 1;
    }
    return 0;
}
