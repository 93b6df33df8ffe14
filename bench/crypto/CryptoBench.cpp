// Sealing one 256-byte request body: our AesGcm against a bare OpenSSL EVP
// loop doing the same work, in one binary so their ratio reads off one run.
//
//   BM_SealOurs / BM_SealBareNonceOnly    the pair to compare: key schedule kept,
//                                         nonce set per message, context reused
//   BM_SealOneShotOurs / BM_SealBareKeyAndNonce
//                                         key and nonce set per message
//   BM_SealEnvelopeOurs                   what the game calls: fresh nonce from
//                                         the secure source, nonce || cipher || tag

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/crypto/crypto.h"

namespace {

constexpr std::size_t BodySize = 256;

struct Inputs {
    std::array<std::uint8_t, ph::GcmKeySize> key{};
    std::array<std::uint8_t, ph::GcmNonceSize> nonce{};
    std::array<std::uint8_t, BodySize> body{};

    Inputs() {
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7);
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i);
    }

    // Sealing twice under one nonce is what the game must never do; a counter
    // keeps each message's nonce new, in both loops alike.
    void NextNonce(std::uint64_t counter) { std::memcpy(nonce.data(), &counter, sizeof counter); }
};

void BM_SealOurs(benchmark::State& state) {
    Inputs in;
    auto cipher = ph::AesGcm::Create(in.key);
    if (!cipher) {
        state.SkipWithError(cipher.Error().c_str());
        return;
    }
    std::uint64_t counter = 0;
    for (auto _ : state) {
        in.NextNonce(++counter);
        auto sealed = cipher->Seal(in.nonce, in.body);
        benchmark::DoNotOptimize(sealed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_SealOurs);

// The bare loop returns its bytes in a fresh buffer too, as a caller that
// keeps or sends the message needs.
void BM_SealBareNonceOnly(benchmark::State& state) {
    Inputs in;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, in.key.data(), nullptr);
    std::uint64_t counter = 0;
    for (auto _ : state) {
        in.NextNonce(++counter);
        ph::Bytes out(BodySize + ph::GcmTagSize);
        int written = 0;
        int tail = 0;
        EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, in.nonce.data());
        EVP_EncryptUpdate(context, out.data(), &written, in.body.data(), BodySize);
        EVP_EncryptFinal_ex(context, out.data() + written, &tail);
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, ph::GcmTagSize, out.data() + BodySize);
        benchmark::DoNotOptimize(out);
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_SealBareNonceOnly);

void BM_SealOneShotOurs(benchmark::State& state) {
    Inputs in;
    std::uint64_t counter = 0;
    for (auto _ : state) {
        in.NextNonce(++counter);
        auto sealed = ph::AesGcmSeal(in.key, in.nonce, in.body);
        benchmark::DoNotOptimize(sealed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_SealOneShotOurs);

void BM_SealBareKeyAndNonce(benchmark::State& state) {
    Inputs in;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::uint64_t counter = 0;
    for (auto _ : state) {
        in.NextNonce(++counter);
        ph::Bytes out(BodySize + ph::GcmTagSize);
        int written = 0;
        int tail = 0;
        EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, in.key.data(), in.nonce.data());
        EVP_EncryptUpdate(context, out.data(), &written, in.body.data(), BodySize);
        EVP_EncryptFinal_ex(context, out.data() + written, &tail);
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, ph::GcmTagSize, out.data() + BodySize);
        benchmark::DoNotOptimize(out);
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_SealBareKeyAndNonce);

void BM_SealEnvelopeOurs(benchmark::State& state) {
    Inputs in;
    auto cipher = ph::AesGcm::Create(in.key);
    if (!cipher) {
        state.SkipWithError(cipher.Error().c_str());
        return;
    }
    for (auto _ : state) {
        auto envelope = cipher->SealEnvelope(in.body);
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}
BENCHMARK(BM_SealEnvelopeOurs);

}  // namespace

BENCHMARK_MAIN();
