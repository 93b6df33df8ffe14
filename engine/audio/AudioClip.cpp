/*
 * Turns the bytes of a sound file into a clip holding decoded samples, and hooks that into the
 * asset loaders. A static initializer registers LoadClip for the clip kind and two file
 * extensions; a load then runs through LoadClip into Decode. The clip owns its samples, and its
 * destructor hands its device buffer back to AudioSystem.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggCodec.h"
#include "engine/audio/WavCodec.h"
#include "engine/resources/AssetLoaders.h"

namespace ph {

namespace {
Result<std::shared_ptr<Asset>> LoadClip(ByteView bytes, std::string name,
                                        const std::string& source) {
    Result<std::shared_ptr<AudioClip>> clip = AudioClip::Decode(bytes, std::move(name), source);
    // The error is passed on unchanged; on success the clip is moved into a pointer to its base
    // type, which is what the loader table takes.
    if (!clip) return Fail(clip.Error());
    return std::shared_ptr<Asset>(std::move(clip).Value());
}

// Anyone who uses clips links this file (the clip's type information lives
// here), so the loader is in the table before the first load asks for it.
[[maybe_unused]] const bool registered = (AudioClip::RegisterLoader(), true);
}  // namespace

AudioClip::AudioClip(std::string name, PcmData pcm)
    : Asset(std::move(name), StaticKind), pcm_(std::move(pcm)) {}

AudioClip::~AudioClip() {
    AudioSystem::ReleaseBuffer(buffer_, bufferGeneration_);
}

Result<std::shared_ptr<AudioClip>> AudioClip::Decode(ByteView bytes, std::string name,
                                                     const std::string& source) {
    const auto startsWith = [&](const char* tag) {
        return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
    };
    // The first four bytes pick the decoder, not the extension, so Ogg data named .wav still
    // decodes. Input shorter than four bytes matches neither tag and gets the error.
    Result<PcmData> pcm =
        startsWith("RIFF") ? WavCodec::Decode(bytes, source)
        : startsWith("OggS")
            ? OggCodec::Decode(bytes, source)
            : Result<PcmData>(Fail("'" + source + "': neither a WAV (RIFF) nor an Ogg file"));
    if (!pcm) return Fail(pcm.Error());
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm).Value());
}

void AudioClip::RegisterLoader() {
    AssetLoaders::RegisterKind(AssetKind::AudioClip, LoadClip);
    AssetLoaders::RegisterExtension(".wav", AssetKind::AudioClip);
    AssetLoaders::RegisterExtension(".ogg", AssetKind::AudioClip);
}

std::shared_ptr<Asset> AudioClip::Clone() const {
    // Copies the samples but passes on no device buffer, so the two clips never release the same
    // one.
    return std::make_shared<AudioClip>(Name(), pcm_);
}

}  // namespace ph
