// SoundSynth: turns a SoundRecipe into samples. Every layer's notes are
// rendered one by one (oscillators, envelope, pitch sweep, FM, low-pass),
// added up, passed through the echo, brought to the recipe's loudness with
// its peak kept under the ceiling, faded at the edges so nothing clicks, and
// rounded to 16 bits. A looping recipe is rendered around a circle instead:
// what rings on past the end (note tails, echoes) comes back in at the
// start, so the loop has no seam and needs no fades.
//
// The result depends only on the recipe: the same recipe gives the same
// samples, bit for bit, on the same build.
#pragma once

#include "engine/audio/PcmData.h"
#include "pipeline/sounds/SoundRecipe.h"

class SoundSynth {
public:
    // The finished sound: mono, the recipe's rate, exactly its duration.
    static ph::PcmData Render(const SoundRecipe& recipe);
};
