// The packet cipher: Blowfish (16 rounds, the published key schedule) in electronic codebook mode
// over 8-byte blocks, each block read as two 32-bit halves in little-endian byte order (bytes 0-3
// the left half, 4-7 the right).
//
// This is obfuscation, not security: each peer's key is derived from its public player id, so
// anyone can build any peer's cipher, and no message authentication code is carried. Who sent a
// packet is known from the transport (the session's peer-to-peer layer), never from the cipher.
// The format is kept because every peer must speak it.
#pragma once

#include <cstddef>
#include <cstdint>

class CBlowFish {
public:
    static constexpr uint32_t kKeyLength = 8;

    CBlowFish();

    // The key schedule: P-array and S-boxes from the digits of pi, the key bytes (taken cyclically,
    // four at a time, first byte most significant) folded into the P-array, then a zero block
    // enciphered again and again to replace the P-array and the S-boxes in turn. A key of
    // length 0 leaves the start values.
    void Initialize(const uint8_t* key, uint32_t keyLength);

    void Blowfish_encipher(uint32_t* left, uint32_t* right) const;
    void Blowfish_decipher(uint32_t* left, uint32_t* right) const;

    // n rounded up to a multiple of 8.
    static uint32_t GetOutputLength(uint32_t n);
    // Enciphers GetOutputLength(n) bytes: from `in` in place (the buffer must reach the output
    // length) or into `out`, which must hold the output length; only n bytes of a separate `in`
    // are read, the last partial block being filled with zeros. Returns the output length.
    uint32_t Encode(const uint8_t* in, uint8_t* out, uint32_t n) const;
    // Deciphers n bytes, in place or into `out`. A length that is not a multiple of 8 is refused
    // (false) without touching anything: it cannot come from a correct peer, and deciphering its
    // last block would read past the data.
    bool Decode(const uint8_t* in, uint8_t* out, uint32_t n) const;

    // The 8-byte key of a player's cipher: the id's bytes, least significant first. Every peer
    // derives the same key from the same id, so a receiver can build any sender's cipher.
    static void KeyFromPlayerID(uint64_t playerId, uint8_t key[kKeyLength]);

private:
    uint32_t F(uint32_t x) const;
    void Crypt(uint32_t* left, uint32_t* right, bool decipher) const;
    // One 8-byte block in place, each half little-endian.
    void CryptBlock(uint8_t* block, bool decipher) const;

    static const uint32_t kInitialP[18];
    static const uint32_t kInitialS[4][256];

    uint32_t m_P[18];
    uint32_t m_S[4][256];
};
