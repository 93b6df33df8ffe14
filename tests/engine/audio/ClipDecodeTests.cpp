// Clip decoding: the WAV and Ogg forms the game ships, and the damaged files
// it must refuse with a message instead of crashing or playing noise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/Resources.h"
#include "tests/engine/resources/TempFolder.h"

namespace ph {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Builds small WAV files field by field, reads Ogg fixtures from disk and gives both to
// AudioClip::Decode, checking either the samples or the refusal. The Put functions append
// little-endian values, Fmt and Samples16 use them to make chunk bodies, and Riff joins the bodies
// into a file. Rows of GoodWav and BadFile carry the bytes into two parameterised suites; the
// damaged rows are often good files that were cut, flipped or extended. The remaining cases cover
// length, loading through Resources and cloning.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Lowest byte first: 22050 is 0x5622 and becomes 22 56 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
// Copies exactly four characters and no terminator, so a shorter id needs padding, as the blank in
// "fmt " does.
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A chunk of the RIFF body: its id and its bytes.
struct Chunk {
    const char* id;
    Bytes body;
};

// Chunks are written in the order given, and nothing checks that they make sense together. That
// lets the damaged cases leave one out or swap two.
Bytes Riff(const std::vector<Chunk>& chunks) {
    Bytes b;
    PutTag(b, "RIFF");
    // A placeholder: the size is known only once every chunk is in, and is filled in at the end.
    Put32(b, 0);
    PutTag(b, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(b, c.id);
        Put32(b, static_cast<std::uint32_t>(c.body.size()));
        b.insert(b.end(), c.body.begin(), c.body.end());
        // RIFF chunks start at even offsets. A body of five bytes keeps 5 as its stated size and
        // is followed by one zero that the size does not count.
        if (c.body.size() % 2) b.push_back(0);
    }
    // The RIFF size leaves out the eight bytes of the tag and the size field itself.
    const auto size = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &size, 4);
    return b;
}

Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, followed by bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    return b;
}

// The extensible form with the PCM sub-format GUID.
Bytes FmtExtensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b = Fmt(0xFFFE, channels, rate, bits);
    // The number of extra bytes that follow: 2 for the valid bits, 4 for the speaker mask and 16
    // for the GUID.
    Put16(b, 22);
    Put16(b, bits);
    // The speaker mask: 3 is front left plus front right, 4 is front centre.
    Put32(b, channels == 2 ? 3u : 4u);
    const std::uint8_t guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guid, guid + 16);
    return b;
}

Bytes Samples16(std::vector<std::int16_t> values) {
    Bytes b;
    // The cast keeps the bit pattern of negative values: -1000 becomes 0xFC18, stored as 18 FC.
    for (std::int16_t v : values) Put16(b, static_cast<std::uint16_t>(v));
    return b;
}

// A file of fixtures/; empty when it is missing, which the cases then show.
Bytes Fixture(const std::string& name) {
    Result<Bytes> bytes = FileBytes::Read(std::string(PH_AUDIO_FIXTURES) + "/" + name);
    return bytes.Ok() ? *bytes : Bytes{};
}

// A case's file name as a test name ("cut-in-data.wav" -> "cut_in_data_wav").
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest takes only letters, digits and underscores here and wants each name once per
    // suite, so two rows must not differ in punctuation alone.
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// What one WAV file should decode to. The samples are the 16-bit values after conversion, with the
// channels interleaved.
struct GoodWav {
    const char* name;
    Bytes bytes;
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
};

class WavForms : public ::testing::TestWithParam<GoodWav> {};

TEST_P(WavForms, DecodeToSixteenBitSamples) {
    const GoodWav& c = GetParam();
    Result<std::shared_ptr<AudioClip>> clip = AudioClip::Decode(c.bytes, "clip", c.name);
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    EXPECT_EQ((*clip)->Channels(), c.channels);
    EXPECT_EQ((*clip)->Frequency(), c.rate);
    EXPECT_THAT((*clip)->Pcm().samples, ElementsAreArray(c.samples));
    // Samples counts frames and not single values: the stereo16 row has four values in two
    // channels, so 2.
    EXPECT_EQ((*clip)->Samples(), c.samples.size() / static_cast<std::size_t>(c.channels));
}

// The 8-bit rows show the conversion, which is (value - 128) x 256: 255 becomes 32512 and 0
// becomes -32768, so the positive side never quite reaches 32767.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, WavForms,
    ::testing::Values(
        GoodWav{
            "mono16.wav",
            Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", Samples16({1000, -1000, 0, 32767})}}),
            1,
            22050,
            {1000, -1000, 0, 32767}},
        GoodWav{"stereo16.wav",
                Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Samples16({1, -1, 2, -2})}}),
                2,
                44100,
                {1, -1, 2, -2}},
        // 8-bit samples are unsigned, 128 being silence.
        GoodWav{"mono8.wav",
                Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", {128, 255, 0}}}),
                1,
                8000,
                {0, 32512, -32768}},
        GoodWav{"stereo8.wav",
                Riff({{"fmt ", Fmt(1, 2, 8000, 8)}, {"data", {0, 255}}}),
                2,
                8000,
                {-32768, 32512}},
        GoodWav{"extensible.wav",
                Riff({{"fmt ", FmtExtensible(2, 22050, 16)}, {"data", Samples16({7, -7})}}),
                2,
                22050,
                {7, -7}},
        // Editors put other chunks before the samples; an odd one is padded.
        GoodWav{"with-list.wav",
                Riff({{"fmt ", Fmt(1, 1, 22050, 16)},
                      {"LIST", {'I', 'N', 'F', 'O', 'x'}},
                      {"data", Samples16({5, 6})}}),
                1,
                22050,
                {5, 6}}),
    CaseName<GoodWav>);

TEST(AudioClip, OggVorbisDecodesWithItsLength) {
    struct Case {
        const char* file;
        int channels;
        float seconds;
    };
    for (const Case& c : {Case{"tone-mono.ogg", 1, 0.5f}, Case{"tone-stereo.ogg", 2, 0.25f}}) {
        SCOPED_TRACE(c.file);
        Result<std::shared_ptr<AudioClip>> clip =
            AudioClip::Decode(Fixture(c.file), "tone", c.file);
        ASSERT_TRUE(clip.Ok()) << clip.Error();
        EXPECT_EQ((*clip)->Channels(), c.channels);
        EXPECT_EQ((*clip)->Frequency(), 22050);
        EXPECT_NEAR((*clip)->Length(), c.seconds, 0.002);
        // The fixtures are a tone at about a third of full scale.
        int peak = 0;
        // The sample is widened to int first, so that the absolute value of -32768 fits.
        for (std::int16_t s : (*clip)->Pcm().samples) peak = std::max(peak, std::abs(int{s}));
        // A third of full scale is about 10900; 8000 leaves room for lossy coding yet still rules
        // out silence.
        EXPECT_GT(peak, 8000);
    }
}

TEST(AudioClip, LengthIsFramesOverRate) {
    struct Case {
        int channels;
        int rate;
        std::size_t frames;
        float seconds;
    };
    for (const Case& c :
         {Case{1, 22050, 11025, 0.5f}, Case{2, 44100, 44100, 1.0f}, Case{2, 8000, 2, 0.00025f}}) {
        PcmData pcm;
        pcm.channels = c.channels;
        pcm.sampleRate = c.rate;
        // The vector holds every channel, so two stereo frames need four values. At 8000 Hz they
        // last 2 / 8000 = 0.00025 s.
        pcm.samples.resize(c.frames * static_cast<std::size_t>(c.channels));
        AudioClip clip("c", std::move(pcm));
        EXPECT_EQ(clip.Samples(), c.frames);
        EXPECT_FLOAT_EQ(clip.Length(), c.seconds);
    }
}

// Bytes that must be refused, with a piece of the message that tells this fault from the others.
struct BadFile {
    const char* name;
    Bytes bytes;
    const char* fault;
};

Bytes Cut(Bytes b, std::size_t keep) {
    // The smaller of the two sizes is used, so a file already shorter than the cut is not padded
    // with zeros.
    b.resize(std::min(keep, b.size()));
    return b;
}
Bytes Flip(Bytes b, std::size_t at) {
    // Exclusive or with a value that is not zero changes the byte whatever it held before.
    b[at] ^= 0x5A;
    return b;
}
Bytes Append(Bytes b, std::initializer_list<std::uint8_t> more) {
    b.insert(b.end(), more);
    return b;
}
// The file without its last page (the end-of-stream page).
Bytes WithoutLastPage(Bytes b) {
    std::size_t last = 0;
    // Adding to i, and not subtracting from the size, keeps inputs shorter than four bytes from
    // wrapping around. The last match wins, and with no match the result is empty.
    for (std::size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp(b.data() + i, "OggS", 4) == 0) last = i;
    b.resize(last);
    return b;
}

// Sixty bytes in all: 12 of RIFF header, 24 of fmt chunk, 8 of data chunk header and 16 of
// samples. The cuts below are chosen by these offsets: 10 ends in the RIFF header, 30 in the fmt
// body, 40 in the data chunk header and 57 in the samples.
const Bytes GoodWavBytes =
    Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", Samples16({1, 2, 3, 4, 5, 6, 7, 8})}});

class DamagedFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedFiles, AreRefusedNamingTheFileAndTheFault) {
    const BadFile& c = GetParam();
    Result<std::shared_ptr<AudioClip>> clip = AudioClip::Decode(c.bytes, "clip", c.name);
    ASSERT_FALSE(clip.Ok());
    // The file name must appear in quotes, so that a message in the log leads to the file.
    EXPECT_THAT(clip.Error(), HasSubstr(std::string("'") + c.name + "'"));
    EXPECT_THAT(clip.Error(), HasSubstr(c.fault));
}

// Each row is meant to have one fault. The surround row holds 12 bytes, a whole frame of six
// 16-bit channels, so only the channel count is objectionable. The half-frame row has 6 bytes
// where a stereo frame takes 4, which makes one and a half frames.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, DamagedFiles,
    ::testing::Values(
        BadFile{"empty.wav", {}, "neither a WAV"},
        BadFile{"text.wav", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV"},
        BadFile{"header-only.wav", Cut(GoodWavBytes, 10), "not a WAV file"},
        BadFile{"cut-in-fmt.wav", Cut(GoodWavBytes, 30), "cut short"},
        BadFile{"cut-in-data.wav", Cut(GoodWavBytes, GoodWavBytes.size() - 3), "cut short"},
        BadFile{"cut-in-chunk-header.wav", Cut(GoodWavBytes, 40), "cut short"},
        BadFile{"float.wav", Riff({{"fmt ", Fmt(3, 1, 22050, 32)}, {"data", {0, 0, 0, 0}}}),
                "not PCM"},
        BadFile{"24bit.wav", Riff({{"fmt ", Fmt(1, 1, 22050, 24)}, {"data", {0, 0, 0}}}), "24-bit"},
        BadFile{"surround.wav", Riff({{"fmt ", Fmt(1, 6, 22050, 16)}, {"data", Bytes(12)}}),
                "6 channels"},
        BadFile{"no-data.wav", Riff({{"fmt ", Fmt(1, 1, 22050, 16)}}), "no 'data' chunk"},
        BadFile{"data-first.wav", Riff({{"data", Samples16({1})}, {"fmt ", Fmt(1, 1, 22050, 16)}}),
                "before any 'fmt '"},
        BadFile{"silent.wav", Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", {}}}),
                "no sample frames"},
        BadFile{"half-frame.wav", Riff({{"fmt ", Fmt(1, 2, 22050, 16)}, {"data", Bytes(6)}}),
                "whole number of sample frames"},
        BadFile{"half.ogg", Cut(Fixture("tone-mono.ogg"), 2000), "cut short"},
        BadFile{"one-byte-short.ogg",
                Cut(Fixture("tone-mono.ogg"), Fixture("tone-mono.ogg").size() - 1), "cut short"},
        BadFile{"header-cut.ogg", Cut(Fixture("tone-mono.ogg"), 20), "cut short"},
        BadFile{"no-end.ogg", WithoutLastPage(Fixture("tone-mono.ogg")), "no end-of-stream page"},
        BadFile{"damaged.ogg", Flip(Fixture("tone-mono.ogg"), 1500), "checksum"},
        BadFile{"trailing.ogg", Append(Fixture("tone-mono.ogg"), {1, 2, 3, 4, 5}),
                "no Ogg page at byte"}),
    CaseName<BadFile>);

TEST(AudioClip, ResourcesLoadWavAndOggFilesAsClips) {
    ph::testing::TempFolder folder;
    const Bytes ogg = Fixture("tone-mono.ogg");
    // The length is passed explicitly because the file contains zero bytes, at which a plain C
    // string would end.
    folder.Write("Sounds/Beep.wav", std::string(reinterpret_cast<const char*>(GoodWavBytes.data()),
                                                GoodWavBytes.size()));
    folder.Write("Sounds/Tone.ogg",
                 std::string(reinterpret_cast<const char*>(ogg.data()), ogg.size()));
    // Four bytes with the right tag and nothing after it: the file is found and recognised by its
    // extension, and decoding then fails.
    folder.Write("Sounds/Broken.wav", "RIFF");
    const Resources resources(folder.Path());

    // Resources are asked for without an extension, and the clip is named after the last part of
    // the path.
    Result<std::shared_ptr<AudioClip>> wav = resources.Load<AudioClip>("Sounds/Beep");
    ASSERT_TRUE(wav.Ok()) << wav.Error();
    EXPECT_EQ((*wav)->Name(), "Beep");
    EXPECT_EQ((*wav)->Samples(), 8u);
    // A backslash works as a folder separator too, and the same call finds an Ogg file.
    Result<std::shared_ptr<AudioClip>> vorbis = resources.Load<AudioClip>("Sounds\\Tone");
    ASSERT_TRUE(vorbis.Ok()) << vorbis.Error();
    EXPECT_NEAR((*vorbis)->Length(), 0.5f, 0.002f);

    Result<std::shared_ptr<AudioClip>> broken = resources.Load<AudioClip>("Sounds/Broken");
    ASSERT_FALSE(broken.Ok());
    EXPECT_THAT(broken.Error(), HasSubstr("Broken.wav"));
}

TEST(AudioClip, CloneIsAnEqualClipOfItsOwn) {
    PcmData pcm;
    pcm.channels = 2;
    pcm.sampleRate = 8000;
    pcm.samples = {1, 2, 3, 4};
    // The clip gets a copy of pcm, which stays intact for the comparison at the end.
    const AudioClip clip("c", pcm);
    std::shared_ptr<Asset> copy = clip.Clone();
    // Clone returns the base type, so the cast proves that the copy is really an AudioClip.
    auto* typed = dynamic_cast<AudioClip*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(typed, &clip);
    EXPECT_EQ(typed->Name(), "c");
    EXPECT_EQ(typed->Channels(), 2);
    EXPECT_THAT(typed->Pcm().samples, ElementsAreArray(pcm.samples));
}

}  // namespace
}  // namespace ph
