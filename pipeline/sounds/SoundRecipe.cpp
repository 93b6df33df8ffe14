/*
 * Reads a sound recipe from JSON into plain structs, checking each value on the way so that a
 * recipe that is returned has its numbers within the ranges given here. Fields are laid over the
 * structs' defaults, so an absent field keeps its default. Parse reads the sound's own settings
 * first, because the tempo gives the beat length that each layer needs to turn its note text into
 * seconds. Failures are returned, and each caller puts its part of the path in front, up to the
 * file name.
 */
#include "pipeline/sounds/SoundRecipe.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

using nlohmann::json;

namespace {

// The readers below stop at the first fault; the message is built as it goes
// back up, so each level only adds its own part of the field path.
ph::Failure At(const std::string& field, const std::string& what) {
    return ph::Fail(field + ": " + what);
}

// Fails on keys the recipe form does not have ("_" keys are comments).
ph::Result<void> OnlyKeys(const json& object, const std::string& where,
                          std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (!key.empty() && key[0] == '_') continue;
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        // At the top level `where` is empty, and the key then stands alone instead of getting a
        // leading dot.
        if (!known) return At(where.empty() ? key : where + "." + key, "unknown field");
    }
    return {};
}

// Reads object[key] as a number in [low, high] into `out` when present.
ph::Result<void> Number(const json& object, const std::string& where, const char* key, double low,
                        double high, double& out) {
    const auto it = object.find(key);
    // An absent key counts as success and leaves `out` untouched, so the default stands and is not
    // range-checked. Callers that require a field therefore test for it themselves.
    if (it == object.end()) return {};
    const std::string field = where.empty() ? std::string(key) : where + "." + key;
    if (!it->is_number()) return At(field, "expected a number");
    const double v = it->get<double>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, would be
    // refused too.
    if (!(v >= low && v <= high)) {
        std::ostringstream range;
        range << "expected a number from " << low << " to " << high;
        return At(field, range.str());
    }
    out = v;
    return {};
}

// A leading digit means hertz; anything else is read as letter, accidentals, octave and turned
// into a semitone number where A4 is 69. For A4 the step is 9 and the octave 4, so 12 * 5 + 9 = 69
// and the result is 440 Hz; C4 gives 60, about 261.6 Hz.
ph::Result<double> Frequency(std::string_view pitch) {
    if (pitch.empty()) return ph::Fail("empty pitch");
    if (std::isdigit(static_cast<unsigned char>(pitch[0]))) {
        double hz = 0;
        std::istringstream in{std::string(pitch)};
        in >> hz;
        // Requiring the end of the text refuses leftovers such as "440Hz". Zero is refused because
        // a frequency of 0 in a note marks a hit without pitch, which is written "x".
        if (!in || !in.eof() || hz <= 0 || hz > 20000)
            return ph::Fail("'" + std::string(pitch) + "' is not a frequency from 0 to 20000 Hz");
        return hz;
    }
    static constexpr int Steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Only the first letter ignores case, so a leading "b" is the note B while a later one is a
    // flat: "bb4" is 11 - 1 = 10, semitone 70.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
    if (letter < 'A' || letter > 'G')
        return ph::Fail("'" + std::string(pitch) + "' is not a note name, a frequency, r or x");
    int semitone = Steps[letter - 'A'];
    std::size_t at = 1;
    // Accidentals add up and may cross the octave: "Cb4" comes to 60 - 1 = 59, the same pitch as
    // B3.
    while (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) {
        semitone += pitch[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character, a digit, must be left. The size test comes first, so "C" or "C#"
    // fails before pitch[at] is read past the end.
    if (at + 1 != pitch.size() || !std::isdigit(static_cast<unsigned char>(pitch[at])))
        return ph::Fail("'" + std::string(pitch) +
                        "' needs an octave from 0 to 9 (C4 is middle C)");
    const int octave = pitch[at] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One "PITCH[+PITCH]:BEATS[@VELOCITY]" token; a rest has no frequencies.
ph::Result<SynthNote> Token(std::string_view token, double beat) {
    const std::string text(token);
    const auto colon = token.find(':');
    if (colon == std::string_view::npos)
        return ph::Fail("'" + text + "' needs a length in beats, as in C5:1");
    std::string_view pitches = token.substr(0, colon);
    std::string_view rest = token.substr(colon + 1);
    double velocity = 1;
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        std::istringstream in{std::string(rest.substr(at + 1))};
        in >> velocity;
        if (!in || !in.eof() || velocity < 0 || velocity > 1)
            return ph::Fail("'" + text + "': the velocity after @ goes from 0 to 1");
        rest = rest.substr(0, at);
    }
    double beats = 0;
    std::istringstream in{std::string(rest)};
    in >> beats;
    if (!in || !in.eof() || beats <= 0 || beats > 1000)
        return ph::Fail("'" + text + "': the length in beats must be above 0");
    SynthNote note;
    // `start` stays 0 here; ReadLayer sets it, as only it knows what came before.
    note.length = beats * beat;
    note.velocity = velocity;
    // A rest must stand alone. Inside a chord, as in "C4+r", the "r" goes to Frequency and is
    // refused as a note name.
    if (pitches == "r") return note;
    while (!pitches.empty()) {
        const auto plus = pitches.find('+');
        const std::string_view one = pitches.substr(0, plus);
        if (one == "x") {
            note.frequencies.push_back(0);
        } else {
            ph::Result<double> hz = Frequency(one);
            if (!hz) return ph::Fail("'" + text + "': " + hz.Error());
            note.frequencies.push_back(*hz);
        }
        // Without a further "+" the view becomes empty, which ends the loop.
        pitches = plus == std::string_view::npos ? std::string_view{} : pitches.substr(plus + 1);
    }
    // Reached only when nothing stands before the colon, as in ":1", because each pass of the loop
    // adds a frequency or returns.
    if (note.frequencies.empty()) return ph::Fail("'" + text + "' has no pitch");
    return note;
}

// Joins a list of texts with a space after each, so the last token of one and the first of the
// next stay apart: ["C5:1", "E5:1"] becomes "C5:1 E5:1 ". An empty list gives a text without
// tokens, which ReadLayer refuses.
ph::Result<std::string> NoteText(const json& notes, const std::string& field) {
    if (notes.is_string()) return notes.get<std::string>();
    if (!notes.is_array()) return At(field, "expected a text or a list of texts");
    std::string joined;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (!notes[i].is_string())
            return At(field + "[" + std::to_string(i) + "]", "expected a text");
        joined += notes[i].get<std::string>() + " ";
    }
    return joined;
}

// Overwrites only the fields present, so a partial envelope keeps the defaults for the rest. The
// three times share one range, 0 to 30 seconds; sustain is a level and is checked apart. After a
// failure `out` may be half filled, and the caller drops the layer.
ph::Result<void> ReadEnvelope(const json& e, const std::string& where, Envelope& out) {
    if (!e.is_object()) return At(where, "expected an object");
    if (auto r = OnlyKeys(e, where, {"attack", "decay", "sustain", "release"}); !r) return r;
    for (auto [key, value] : {std::pair{"attack", &out.attack}, std::pair{"decay", &out.decay},
                              std::pair{"release", &out.release}})
        if (auto r = Number(e, where, key, 0, 30, *value); !r) return r;
    return Number(e, where, "sustain", 0, 1, out.sustain);
}

// Starts from a default layer, lays the JSON fields over it and then builds the note list. `beat`
// is the length of one beat in seconds, and `where` is the layer's path, such as "layers[0]", used
// in messages.
ph::Result<SynthLayer> ReadLayer(const json& l, const std::string& where, double beat) {
    if (!l.is_object()) return At(where, "expected an object");
    if (auto r = OnlyKeys(l, where,
                          {"wave", "gain", "partials", "fm", "envelope", "sweep", "lowpass",
                           "detune", "gate", "at", "repeat", "notes"});
        !r)
        return ph::Fail(r.Error());
    SynthLayer layer;
    if (const auto it = l.find("wave"); it != l.end()) {
        // A value that is not a string matches none of the names and ends in the same error as an
        // unknown one.
        const std::string name = it->is_string() ? it->get<std::string>() : "";
        if (name == "sine")
            layer.wave = Waveform::Sine;
        else if (name == "triangle")
            layer.wave = Waveform::Triangle;
        else if (name == "square")
            layer.wave = Waveform::Square;
        else if (name == "noise")
            layer.wave = Waveform::Noise;
        else
            return At(where + ".wave", "expected one of sine, triangle, square, noise");
    }
    if (auto r = Number(l, where, "gain", 0, 4, layer.gain); !r) return ph::Fail(r.Error());
    if (auto r = Number(l, where, "detune", -1200, 1200, layer.detune); !r)
        return ph::Fail(r.Error());
    if (const auto it = l.find("partials"); it != l.end()) {
        const std::string field = where + ".partials";
        if (!it->is_array() || it->empty())
            return At(field, "expected a list of [ratio, amplitude] pairs");
        // The default layer already holds the pair [1, 1]; without clearing it, the recipe's
        // partials would be added on top of that tone.
        layer.partials.clear();
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            // The array and size tests must come before p[0] and p[1] are touched. Only the ratio
            // has a range; the amplitude may be any number, negative ones included.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                p[0].get<double>() <= 0 || p[0].get<double>() > 64)
                return At(field + "[" + std::to_string(i) + "]",
                          "expected [ratio, amplitude] with a ratio above 0, at most 64");
            layer.partials.emplace_back(p[0].get<double>(), p[1].get<double>());
        }
    }
    if (const auto it = l.find("fm"); it != l.end()) {
        const std::string field = where + ".fm";
        if (!it->is_object()) return At(field, "expected an object");
        if (auto r = OnlyKeys(*it, field, {"ratio", "index", "decay"}); !r)
            return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "ratio", 0, 64, layer.fmRatio); !r)
            return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "index", 0, 50, layer.fmIndex); !r)
            return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "decay", 0, 60, layer.fmDecay); !r)
            return ph::Fail(r.Error());
    }
    if (const auto it = l.find("envelope"); it != l.end())
        if (auto r = ReadEnvelope(*it, where + ".envelope", layer.envelope); !r)
            return ph::Fail(r.Error());
    if (const auto it = l.find("sweep"); it != l.end()) {
        const std::string field = where + ".sweep";
        if (!it->is_object()) return At(field, "expected an object");
        if (auto r = OnlyKeys(*it, field, {"semitones", "time"}); !r) return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "semitones", -48, 48, layer.sweepSemitones); !r)
            return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "time", 0, 60, layer.sweepTime); !r)
            return ph::Fail(r.Error());
    }
    if (const auto it = l.find("lowpass"); it != l.end()) {
        const std::string field = where + ".lowpass";
        if (!it->is_object()) return At(field, "expected an object");
        if (auto r = OnlyKeys(*it, field, {"cutoff", "to"}); !r) return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "cutoff", 20, 20000, layer.lowpass); !r)
            return ph::Fail(r.Error());
        if (auto r = Number(*it, field, "to", 20, 20000, layer.lowpassTo); !r)
            return ph::Fail(r.Error());
        // A given cutoff is at least 20, so 0 can only mean that the key is absent. This refuses a
        // "lowpass" with nothing but "to".
        if (layer.lowpass == 0) return At(field + ".cutoff", "required");
    }
    double gate = 1;
    double at = 0;
    double repeat = 1;
    if (auto r = Number(l, where, "gate", 0.01, 1, gate); !r) return ph::Fail(r.Error());
    if (auto r = Number(l, where, "at", 0, 10000, at); !r) return ph::Fail(r.Error());
    if (auto r = Number(l, where, "repeat", 1, 1000, repeat); !r) return ph::Fail(r.Error());
    // Number reads into a double, so fractions have to be refused here: 2.5 fails, 2.0 passes.
    if (repeat != std::floor(repeat)) return At(where + ".repeat", "expected a whole number");

    const auto notes = l.find("notes");
    if (notes == l.end()) return At(where + ".notes", "required");
    ph::Result<std::string> text = NoteText(*notes, where + ".notes");
    if (!text) return ph::Fail(text.Error());
    std::vector<SynthNote> once;
    // Running clock in seconds, advanced by full, ungated lengths. After the loop it holds the
    // length of one pass through the notes, trailing rests included, which is the distance between
    // repeats.
    double time = 0;
    std::istringstream tokens(*text);
    for (std::string token; tokens >> token;) {
        ph::Result<SynthNote> note = Token(token, beat);
        if (!note) return At(where + ".notes", note.Error());
        note->start = time;
        time += note->length;
        // A rest has already moved the clock on by now, so it leaves its gap without being stored.
        if (!note->frequencies.empty()) once.push_back(std::move(note).Value());
    }
    if (once.empty()) return At(where + ".notes", "no note to play");
    // With a beat of 0.5 s, "C5:1 r:1", at 2, repeat 2 and gate 0.5, one pass lasts 1 s. The C5
    // starts at 2 * 0.5 = 1 s and again at 2 s, held for 0.25 s each time.
    for (int round = 0; round < static_cast<int>(repeat); ++round)
        for (SynthNote note : once) {
            // `note` is a copy, so the shift and the gate below apply once per round and do not
            // build up in `once`.
            note.start += at * beat + round * time;
            // The gate shortens only the hold; starts were fixed from full lengths, so the rhythm
            // stays the same.
            note.length *= gate;
            layer.notes.push_back(std::move(note));
        }
    return layer;
}

}  // namespace

ph::Result<SoundRecipe> SoundRecipe::Parse(std::string_view text, std::string name,
                                           const std::string& file) {
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return ph::Fail(file + ": not valid JSON");
    if (!doc.is_object()) return ph::Fail(file + ": expected an object");
    auto failed = [&](const std::string& error) { return ph::Fail(file + ": " + error); };
    if (auto r = OnlyKeys(doc, "",
                          {"duration", "sampleRate", "tempo", "loop", "loudness", "peak", "seed",
                           "echo", "layers"});
        !r)
        return failed(r.Error());

    SoundRecipe recipe;
    recipe.name = std::move(name);
    // Number says nothing about an absent key, and the default of 0 lies outside the allowed
    // range, so presence is tested first.
    if (!doc.contains("duration")) return failed("duration: required");
    if (auto r = Number(doc, "", "duration", 0.01, 600, recipe.duration); !r)
        return failed(r.Error());
    double rate = recipe.sampleRate;
    if (auto r = Number(doc, "", "sampleRate", 8000, 96000, rate); !r) return failed(r.Error());
    // Must come before the cast, which would silently cut 44100.5 down to 44100.
    if (rate != std::floor(rate)) return failed("sampleRate: expected a whole number");
    recipe.sampleRate = static_cast<int>(rate);
    if (auto r = Number(doc, "", "tempo", 10, 1000, recipe.tempo); !r) return failed(r.Error());
    if (auto r = Number(doc, "", "loudness", -60, 0, recipe.loudness); !r) return failed(r.Error());
    if (auto r = Number(doc, "", "peak", -40, -0.1, recipe.peak); !r) return failed(r.Error());
    double seed = recipe.seed;
    // The upper bound is the largest 32-bit unsigned value, which a double holds exactly, so the
    // cast below fits. A fraction is dropped: 2.7 becomes 2.
    if (auto r = Number(doc, "", "seed", 1, 4294967295.0, seed); !r) return failed(r.Error());
    recipe.seed = static_cast<unsigned>(seed);
    if (const auto it = doc.find("loop"); it != doc.end()) {
        if (!it->is_boolean()) return failed("loop: expected true or false");
        recipe.loop = it->get<bool>();
    }
    if (const auto it = doc.find("echo"); it != doc.end()) {
        if (!it->is_object()) return failed("echo: expected an object");
        if (auto r = OnlyKeys(*it, "echo", {"delay", "feedback", "mix"}); !r)
            return failed(r.Error());
        if (auto r = Number(*it, "echo", "delay", 0.001, 5, recipe.echoDelay); !r)
            return failed(r.Error());
        if (auto r = Number(*it, "echo", "feedback", 0, 0.95, recipe.echoFeedback); !r)
            return failed(r.Error());
        if (auto r = Number(*it, "echo", "mix", 0, 1, recipe.echoMix); !r) return failed(r.Error());
        // As with the low-pass cutoff, a given delay is at least 0.001, so 0 means the key is
        // absent.
        if (recipe.echoDelay == 0) return failed("echo.delay: required");
    }
    const auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->empty())
        return failed("layers: expected a list of at least one layer");
    // Needs the tempo read above, whose lower bound of 10 rules out a division by zero. A tempo of
    // 120 gives 0.5 s.
    const double beat = 60.0 / recipe.tempo;
    for (std::size_t i = 0; i < layers->size(); ++i) {
        ph::Result<SynthLayer> layer =
            ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", beat);
        // The path is complete here, for instance "layers[0].envelope.attack: expected a number
        // from 0 to 30"; `failed` puts the file in front.
        if (!layer) return failed(layer.Error());
        recipe.layers.push_back(std::move(layer).Value());
    }
    // Note times are not compared with `duration`, so a recipe whose notes run past its end still
    // reads.
    return recipe;
}
