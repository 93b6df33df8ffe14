// Reading sound recipes: where notes land, and the faults a designer makes,
// each reported with the file and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/sounds/SoundRecipe.h"

namespace {

using ::testing::HasSubstr;

// The second argument becomes the recipe's name and the third is the file that errors start with;
// the tests check for both.
ph::Result<SoundRecipe> Read(const std::string& json) {
    return SoundRecipe::Parse(json, "Bad", "sounds/Bad.json");
}

TEST(SoundRecipe, NotesArePlacedByTempoAtRepeatAndGate) {
    // At tempo 120 a beat lasts 0.5 s, and "at", like the note lengths, counts in beats, so the
    // layer begins at 0.5 s. One pass is C5 for 1 beat, a rest of 1 and a chord of 2, together 4
    // beats or 2 s; the repeat therefore starts at 2.5 s.
    ph::Result<SoundRecipe> r = Read(R"({
        "_note": "comments are skipped",
        "duration": 4, "tempo": 120,
        "layers": [{"notes": "C5:1 r:1 E5+G5:2@0.5", "at": 1, "repeat": 2, "gate": 0.5,
                    "_why": "also here"}]})");
    ASSERT_TRUE(r.Ok()) << r.Error();
    const std::vector<SynthNote>& notes = r->layers.at(0).notes;
    // A rest takes time but gives no note, and a chord is a single note with several frequencies:
    // two notes a pass, two passes. The loop below relies on this count.
    ASSERT_EQ(notes.size(), 4u);
    const double starts[] = {0.5, 1.5, 2.5, 3.5};
    // The gate shortens how long a note sounds, not when the next one starts: 1 beat is 0.5 s and
    // sounds for 0.25 s, 2 beats are 1 s and sound for 0.5 s.
    const double lengths[] = {0.25, 0.5, 0.25, 0.5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(notes[i].start, starts[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].length, lengths[i]) << i;
    }
    EXPECT_NEAR(notes[0].frequencies.at(0), 523.25, 0.01);
    ASSERT_EQ(notes[1].frequencies.size(), 2u);
    EXPECT_NEAR(notes[1].frequencies[0], 659.26, 0.01);
    EXPECT_NEAR(notes[1].frequencies[1], 783.99, 0.01);
    // The number after @ in the notes text, which applies to the chord as a whole.
    EXPECT_EQ(notes[1].velocity, 0.5);
    EXPECT_EQ(r->name, "Bad");
}

// Names follow equal temperament around A4 = 440 Hz, with octaves starting at C: C4 lies nine
// semitones below A4, so 440 / 2^(9/12) = 261.626. A#4 and Bb4 are the same pitch. A bare number
// is taken as hertz, and x stands for no pitch and reads as 0.
TEST(SoundRecipe, PitchesReadAsNoteNamesOrHertz) {
    struct Case {
        const char* pitch;
        double hz;
    };
    for (const Case& c :
         {Case{"A4", 440}, Case{"C4", 261.626}, Case{"A#4", 466.164}, Case{"Bb4", 466.164},
          Case{"C0", 16.352}, Case{"B9", 15804.27}, Case{"1800", 1800}, Case{"x", 0}}) {
        SCOPED_TRACE(c.pitch);
        // The pitch is set into an otherwise minimal recipe, with ":1" as its length because a
        // note without one is refused.
        ph::Result<SoundRecipe> r =
            Read(std::string(R"({"duration": 1, "layers": [{"notes": ")") + c.pitch + R"(:1"}]})");
        ASSERT_TRUE(r.Ok()) << r.Error();
        EXPECT_NEAR(r->layers[0].notes.at(0).frequencies.at(0), c.hz, 0.01);
    }
}

TEST(SoundRecipe, MalformedRecipeNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Most recipes here are sound but for one fault, so the message can be traced to it. Some look
    // harmless: a layer holding only a rest is refused because nothing would play, and "loop": 1
    // is refused because a number does not count as true.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"layers": [{"notes": "C5:1"}]})", "duration: required"},
        {R"({"duration": "1", "layers": [{"notes": "C5:1"}]})", "duration: expected a number"},
        {R"({"duration": 0, "layers": [{"notes": "C5:1"}]})", "duration: expected a number from"},
        {R"({"duration": 1, "durration": 2, "layers": [{"notes": "C5:1"}]})",
         "durration: unknown field"},
        {R"({"duration": 1})", "layers: expected a list of at least one layer"},
        {R"({"duration": 1, "layers": []})", "layers: expected a list of at least one layer"},
        {R"({"duration": 1, "layers": [5]})", "layers[0]: expected an object"},
        {R"({"duration": 1, "layers": [{"wave": "saw", "notes": "C5:1"}]})",
         "layers[0].wave: expected one of sine, triangle, square, noise"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1"}, {"gain": -1, "notes": "C5:1"}]})",
         "layers[1].gain: expected a number from 0 to 4"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "envelope": {"atack": 0.1}}]})",
         "layers[0].envelope.atack: unknown field"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "envelope": {"attack": -1}}]})",
         "layers[0].envelope.attack: expected a number from 0"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "envelope": {"sustain": 2}}]})",
         "layers[0].envelope.sustain: expected a number from 0 to 1"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "partials": [[0, 1]]}]})",
         "layers[0].partials[0]: expected [ratio, amplitude]"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "lowpass": {"to": 300}}]})",
         "layers[0].lowpass.cutoff: required"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "fm": {"index": 99}}]})",
         "layers[0].fm.index: expected a number from 0 to 50"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1", "repeat": 1.5}]})",
         "layers[0].repeat: expected a whole number"},
        {R"({"duration": 1, "layers": [{"wave": "sine"}]})", "layers[0].notes: required"},
        {R"({"duration": 1, "layers": [{"notes": "r:1"}]})", "layers[0].notes: no note to play"},
        {R"({"duration": 1, "layers": [{"notes": "C5"}]})", "layers[0].notes: 'C5' needs a length"},
        {R"({"duration": 1, "layers": [{"notes": "H5:1"}]})", "is not a note name"},
        {R"({"duration": 1, "layers": [{"notes": "C:1"}]})", "'C' needs an octave"},
        {R"({"duration": 1, "layers": [{"notes": "C5:0"}]})",
         "the length in beats must be above 0"},
        {R"({"duration": 1, "layers": [{"notes": "C5:1@2"}]})", "velocity after @"},
        {R"({"duration": 1, "layers": [{"notes": "99999:1"}]})", "not a frequency"},
        {R"({"duration": 1, "layers": [{"notes": ["C5:1", 3]}]})",
         "layers[0].notes[1]: expected a text"},
        {R"({"duration": 1, "echo": {"mix": 0.3}, "layers": [{"notes": "C5:1"}]})",
         "echo.delay: required"},
        {R"({"duration": 1, "loop": 1, "layers": [{"notes": "C5:1"}]})",
         "loop: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ph::Result<SoundRecipe> r = Read(c.json);
        // Fatal, because the lines below read the error text, which needs a failed result.
        ASSERT_FALSE(r.Ok());
        // The file name is checked apart from the fault, so the table needs to hold only the part
        // that differs between cases.
        EXPECT_THAT(r.Error(), HasSubstr("sounds/Bad.json: "));
        EXPECT_THAT(r.Error(), HasSubstr(c.fault));
    }
}

}  // namespace
