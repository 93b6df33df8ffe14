#pragma once

// The crypto service owns the game's ciphers and its secure random source:
// AES-256-GCM for the server body envelope and protected storage, AES-128-ECB
// with PKCS#7 for the shipped tables, and strict Base64 for carrying bytes as
// text. Built on OpenSSL; no OpenSSL type appears in these headers.

#include "engine/crypto/AesEcb.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoTypes.h"
#include "engine/crypto/Outcome.h"
#include "engine/crypto/RandomBytes.h"
