// engine/crypto: the game's ciphers and its secure random source. AES-256-GCM
// for the server body envelope and protected storage, AES-128-ECB with PKCS#7
// for the enciphered design tables, strict Base64 for carrying bytes as text.
// Built on OpenSSL; no OpenSSL type appears in these headers.
#pragma once

#include "engine/crypto/AesEcb.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoTypes.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/crypto/SecureWipe.h"
#include "engine/crypto/TextCipher.h"
