/*
 * Renders a recipe in double precision; only the last loop of Render goes to integers. Render
 * gives each layer one noise generator and adds RenderNote's voices into a shared mix, where they
 * may overlap. RenderNote keeps a running phase per oscillator, so the pitch can move without a
 * jump in the wave. The order after mixing matters: the echo must be in the mix before peak and
 * loudness are measured, and the fades come after the gain and can only lower the result.
 */
#include "pipeline/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "pipeline/sounds/LowPassFilter.h"

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
// Shortest attack and release: below a millisecond or two a step is heard.
constexpr double MinimumEdge = 0.002;
constexpr double FadeIn = 0.002;
constexpr double FadeOut = 0.01;
// How often a moving low-pass cutoff is recomputed, in samples.
constexpr int CutoffStep = 16;

// A small, fixed generator, so noise is the same on every machine.
class NoiseSource {
public:
    // Zero would stay zero through the shifts and xors for good, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

double Frac(double x) {
    return x - std::floor(x);
}

// PolyBLEP: rounds off the square's steps so its highest harmonics do not
// fold back as harsh alias tones.
double Blep(double t, double dt) {
    // `t` is the phase and `dt` the phase step per sample, so only the samples right next to a
    // step are bent. At t = 0 the result is -1, which pulls the square's jump to 1 back to the
    // middle, 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillator(Waveform wave, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(TwoPi * phase);
        case Waveform::Triangle:
            return 4 * std::abs(phase - 0.5) - 1;
        case Waveform::Square: {
            double v = phase < 0.5 ? 1 : -1;
            v += Blep(phase, dt);
            // The falling step sits at phase 0.5, so half a cycle is added to bring it to 0, where
            // Blep looks; the sign is turned because this step goes down.
            v -= Blep(Frac(phase + 0.5), dt);
            return v;
        }
        case Waveform::Noise:
            return 0;
    }
    return 0;
}

// The envelope level at `t` seconds into a note held for `hold` seconds.
double EnvelopeAt(const Envelope& e, double t, double hold) {
    const double attack = std::max(e.attack, MinimumEdge);
    const double release = std::max(e.release, MinimumEdge);
    const auto held = [&](double s) {
        if (s < attack) return s / attack;
        if (e.decay <= 0) return e.sustain;
        const double x = std::min(1.0, (s - attack) / e.decay);
        // Falls fast and then levels off: with a sustain of 0.5, halfway through the decay gives
        // 0.5 + 0.5 * 0.25 = 0.625.
        return e.sustain + (1 - e.sustain) * (1 - x) * (1 - x);
    };
    if (t < hold) return held(t);
    const double y = std::min(1.0, (t - hold) / release);
    // The release starts from the level reached at `hold`, so a note let go during its attack or
    // decay fades from there without a jump.
    return held(hold) * (1 - y) * (1 - y);
}

// One note of `layer`, from its start to the end of its release.
std::vector<double> RenderNote(const SynthLayer& layer, const SynthNote& note, int rate,
                               NoiseSource& noise) {
    const double release = std::max(layer.envelope.release, MinimumEdge);
    const auto count = static_cast<std::size_t>(std::ceil((note.length + release) * rate));
    std::vector<double> out(count, 0.0);
    const double detune = std::pow(2.0, layer.detune / 1200.0);
    const double sweepTime = layer.sweepTime > 0 ? layer.sweepTime : std::max(note.length, 1e-3);
    const double filterTime = std::max(note.length, 1e-3);
    std::vector<double> phases(note.frequencies.size() * layer.partials.size(), 0.0);
    std::vector<double> fmPhases(note.frequencies.size(), 0.0);
    LowPassFilter filter(rate);
    if (layer.lowpass > 0) filter.SetCutoff(layer.lowpass);

    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double level = EnvelopeAt(layer.envelope, t, note.length) * note.velocity;
        const double glide =
            std::pow(2.0, layer.sweepSemitones / 12.0 * std::min(1.0, t / sweepTime));
        const double index =
            layer.fmDecay > 0 ? layer.fmIndex * std::exp(-t / layer.fmDecay) : layer.fmIndex;
        double sample = 0;
        if (layer.wave == Waveform::Noise) {
            sample = noise.Next();
        } else {
            std::size_t p = 0;
            for (std::size_t k = 0; k < note.frequencies.size(); ++k) {
                const double base = note.frequencies[k] * detune * glide;
                double modulation = 0;
                if (index > 0) {
                    // `index` is in radians; the division turns it into cycles, the unit of
                    // `phases`.
                    modulation = index * std::sin(TwoPi * fmPhases[k]) / TwoPi;
                    fmPhases[k] = Frac(fmPhases[k] + base * layer.fmRatio / rate);
                }
                for (const auto& [ratio, amplitude] : layer.partials) {
                    const double dt = base * ratio / rate;
                    // Partials above the Nyquist frequency would only alias.
                    if (dt < 0.5)
                        sample +=
                            amplitude * Oscillator(layer.wave, Frac(phases[p] + modulation), dt);
                    // The phase moves on even for a partial left out above, so it and `p` stay in
                    // step when a sweep brings the partial back below the limit.
                    phases[p] = Frac(phases[p] + dt);
                    ++p;
                }
            }
        }
        if (layer.lowpass > 0) {
            // The cutoff moves by equal ratios: from 8000 to 2000 it stands at 4000 halfway. Once
            // the note's length is over it stays at `lowpassTo`.
            if (layer.lowpassTo > 0 && n % CutoffStep == 0)
                filter.SetCutoff(layer.lowpass * std::pow(layer.lowpassTo / layer.lowpass,
                                                          std::min(1.0, t / filterTime)));
            sample = filter.Process(sample);
        }
        out[n] = sample * level * layer.gain;
    }
    return out;
}

// Adds a feedback echo: the signal comes back every `delay` seconds, each
// time `feedback` as loud. Around a circle for loops.
void AddEcho(const SoundRecipe& recipe, std::vector<double>& mix) {
    if (recipe.echoMix <= 0) return;
    const std::size_t length = mix.size();
    const auto delay = static_cast<std::size_t>(std::lround(recipe.echoDelay * recipe.sampleRate));
    if (delay == 0 || delay >= length) return;
    std::vector<double> wet(length, 0.0);
    // Two turns of the circle settle the echo of a loop: what the end leaves
    // in the delay line feeds the start of the second turn.
    const std::size_t turns = recipe.loop ? 2 : 1;
    for (std::size_t i = 0; i < turns * length; ++i) {
        const std::size_t n = i % length;
        if (!recipe.loop && n < delay) continue;
        const std::size_t from = (n + length - delay) % length;
        // For n >= delay, wet[from] was filled earlier in the same turn, which makes the echo
        // repeat. In a loop of 10 samples with a delay of 3, n = 1 reads index 8, still 0 in the
        // first turn and filled in the second. `mix` must stay dry until this pass is over.
        wet[n] = mix[from] + recipe.echoFeedback * wet[from];
    }
    for (std::size_t n = 0; n < length; ++n) mix[n] += recipe.echoMix * wet[n];
}

// The largest RMS over a tenth of a second, the measure the loudness targets.
double Loudness(const std::vector<double>& mix, int rate) {
    const auto window = std::max<std::size_t>(1, std::min<std::size_t>(mix.size(), rate / 10));
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 100));
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i) sum += mix[i] * mix[i];
    double loudest = sum;
    for (std::size_t start = hop; start + window <= mix.size(); start += hop) {
        sum = 0;
        for (std::size_t i = start; i < start + window; ++i) sum += mix[i] * mix[i];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / static_cast<double>(window));
}

}  // namespace

ph::PcmData SoundSynth::Render(const SoundRecipe& recipe) {
    const int rate = recipe.sampleRate;
    const auto length = static_cast<std::size_t>(std::lround(recipe.duration * rate));
    std::vector<double> mix(length, 0.0);
    for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
        const SynthLayer& layer = recipe.layers[l];
        // The layer number goes into the seed so that noise layers of one recipe differ. The
        // generator lives across the layer's notes, so each note draws fresh noise.
        NoiseSource noise(recipe.seed * 0x9E3779B9u + static_cast<std::uint32_t>(l) * 7919u + 1u);
        for (const SynthNote& note : layer.notes) {
            const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
            const std::vector<double> voice = RenderNote(layer, note, rate, noise);
            for (std::size_t n = 0; n < voice.size(); ++n) {
                const std::size_t at = first + n;
                if (recipe.loop)
                    mix[at % length] += voice[n];
                else if (at < length)
                    mix[at] += voice[n];
            }
        }
    }
    AddEcho(recipe, mix);

    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    const double loudness = Loudness(mix, rate);
    // Decibels to a factor: a target of -20 gives 0.1, so a loudness of 0.2 needs a gain of 0.5. A
    // silent mix gets 0 instead of a division by 0.
    double gain = loudness > 0 ? std::pow(10.0, recipe.loudness / 20) / loudness : 0;
    const double ceiling = std::pow(10.0, recipe.peak / 20);
    // The ceiling wins over the loudness: a peak of 3 at gain 0.5 would be 1.5, so with a ceiling
    // of 1 the gain drops to 1/3 and the sound stays quieter than asked.
    if (peak * gain > ceiling) gain = ceiling / peak;

    ph::PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = rate;
    pcm.samples.resize(length);
    const double fadeIn = FadeIn * rate;
    const double fadeOut = FadeOut * rate;
    for (std::size_t n = 0; n < length; ++n) {
        double v = mix[n] * gain;
        if (!recipe.loop) {
            // Both fades are raised cosines that reach 0 on the very first and last sample.
            const double fromStart = static_cast<double>(n);
            const double fromEnd = static_cast<double>(length - 1 - n);
            if (fromStart < fadeIn)
                v *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromStart / fadeIn);
            if (fromEnd < fadeOut) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / fadeOut);
        }
        // The clamp comes before the conversion, as a value outside 16 bits would not survive it;
        // full scale is 32767 both ways.
        pcm.samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return pcm;
}
