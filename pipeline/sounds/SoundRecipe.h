// SoundRecipe: how one of the game's sounds is made, read from a small JSON
// file in content/sounds/ (one file per sound; the file's name without
// ".json" is the sound's name). The form, with defaults:
//
//   {
//     "duration": 0.4,          seconds of the finished sound (required)
//     "sampleRate": 44100,
//     "tempo": 60,              beats per minute; at 60 a beat is a second
//     "loop": false,            true: the end runs on into the start (music)
//     "loudness": -20,          dBFS of the loudest tenth of a second
//     "peak": -3,               dBFS the loudest sample may reach
//     "seed": 1,                noise seed
//     "echo": {"delay": 0.25, "feedback": 0.3, "mix": 0.2},   seconds; optional
//     "layers": [ {
//       "wave": "sine",         sine | triangle | square | noise
//       "gain": 1,
//       "partials": [[1, 1]],   [frequency ratio, amplitude] pairs added up
//       "fm": {"ratio": 2, "index": 0, "decay": 0},    a sine modulating the
//                               phase; its index fades over `decay` s (0: never)
//       "envelope": {"attack": 0.005, "decay": 0.1, "sustain": 0.7, "release": 0.05},
//       "sweep": {"semitones": 0, "time": 0},          pitch glide from each note's
//                               start, over `time` s (0: the note's length)
//       "lowpass": {"cutoff": 0, "to": 0},             Hz; 0 is off; `to` glides
//                               the cutoff over each note
//       "detune": 0,            cents
//       "gate": 1,              part of each note's length that is held
//       "at": 0,                beats before the first note
//       "repeat": 1,            times the note list is played back to back
//       "notes": "C5:1 E5:0.5@0.8 C4+E4+G4:2 r:1"
//     } ]
//   }
//
// Notes are tokens PITCH:BEATS[@VELOCITY], one after another. A pitch is a
// note name with octave (C4 is middle C, A4 440 Hz; "#" and "b" alter), a
// frequency in Hz ("1800"), "x" for a hit without pitch (noise layers) or
// "r" for a rest; "+" joins pitches into a chord. "notes" may also be a list
// of such strings, read as one. Keys starting with "_" are notes for people
// and are skipped; any other unknown key is an error, so a typo is caught.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

enum class Waveform { Sine, Triangle, Square, Noise };

// Attack, decay and release in seconds; sustain as a level from 0 to 1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
};

// One note of a layer, placed in seconds.
struct SynthNote {
    double start = 0;
    double length = 0;                // seconds held, before the release
    std::vector<double> frequencies;  // Hz; one per chord tone, 0 for a hit without pitch
    double velocity = 1;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    double gain = 1;
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};
    double fmRatio = 2;
    double fmIndex = 0;
    double fmDecay = 0;
    Envelope envelope;
    double sweepSemitones = 0;
    double sweepTime = 0;
    double lowpass = 0;
    double lowpassTo = 0;
    double detune = 0;
    std::vector<SynthNote> notes;
};

struct SoundRecipe {
    std::string name;
    int sampleRate = 44100;
    double duration = 0;
    double tempo = 60;
    bool loop = false;
    double loudness = -20;
    double peak = -3;
    unsigned seed = 1;
    double echoDelay = 0;
    double echoFeedback = 0;
    double echoMix = 0;
    std::vector<SynthLayer> layers;

    // Reads a recipe named `name` from JSON text. Failures read
    // "<file>: <field>: <what is wrong>", the field written as a path
    // ("layers[1].envelope.attack").
    static ph::Result<SoundRecipe> Parse(std::string_view json, std::string name,
                                         const std::string& file);
};
