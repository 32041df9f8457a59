/*
 * Implements the block cipher and its buffer functions. Initialize turns a key into the P-array
 * and S-boxes, which Crypt then only reads. Encode and Decode walk a buffer in 8-byte steps
 * through CryptBlock, so equal blocks under one key give equal output.
 */
#include "Source/NetworkSession/source/BlowFish.h"

#include <cstring>
#include <utility>

#include "Source/Util/LittleEndian.h"

CBlowFish::CBlowFish()
{
    std::memcpy(m_P, kInitialP, sizeof m_P);
    std::memcpy(m_S, kInitialS, sizeof m_S);
}

uint32_t CBlowFish::F(uint32_t x) const
{
    // Each byte of x, highest first, picks from its own box; the additions wrap modulo 2^32.
    return ((m_S[0][x >> 24] + m_S[1][(x >> 16) & 0xFF]) ^ m_S[2][(x >> 8) & 0xFF]) + m_S[3][x & 0xFF];
}

void CBlowFish::Crypt(uint32_t* left, uint32_t* right, bool decipher) const
{
    // Deciphering runs the same network with the P-array in reverse order.
    const auto p = [&](int i) { return m_P[decipher ? 17 - i : i]; };
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 0; i < 16; ++i) {
        l ^= p(i);
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, so that the same loop with the reversed P-array gives the
    // input back.
    std::swap(l, r);
    r ^= p(16);
    l ^= p(17);
    *left = l;
    *right = r;
}

void CBlowFish::CryptBlock(uint8_t* block, bool decipher) const
{
    uint32_t l = LittleEndian::get32(block);
    uint32_t r = LittleEndian::get32(block + 4);
    Crypt(&l, &r, decipher);
    LittleEndian::put32(block, l);
    LittleEndian::put32(block + 4, r);
}

void CBlowFish::Blowfish_encipher(uint32_t* left, uint32_t* right) const { Crypt(left, right, false); }

void CBlowFish::Blowfish_decipher(uint32_t* left, uint32_t* right) const { Crypt(left, right, true); }

void CBlowFish::Initialize(const uint8_t* key, uint32_t keyLength)
{
    // Starts again from the initial tables, so a second key does not mix with the first.
    std::memcpy(m_P, kInitialP, sizeof m_P);
    std::memcpy(m_S, kInitialS, sizeof m_S);
    if (key == nullptr || keyLength == 0)
        return;
    uint32_t at = 0;
    for (uint32_t& word : m_P) {
        uint32_t data = 0;
        for (int k = 0; k < 4; ++k) {
            // The key index runs on from word to word: an 8-byte key fills two words, and the
            // third starts at byte 0 again.
            data = data << 8 | key[at];
            at = (at + 1) % keyLength;
        }
        word ^= data;
    }
    // Both halves carry over through all 521 encipherments, each of which uses the tables as
    // replaced so far, so the order of these loops decides the result.
    uint32_t l = 0;
    uint32_t r = 0;
    for (uint32_t i = 0; i < 18; i += 2) {
        Blowfish_encipher(&l, &r);
        m_P[i] = l;
        m_P[i + 1] = r;
    }
    for (auto& box : m_S) {
        for (uint32_t j = 0; j < 256; j += 2) {
            Blowfish_encipher(&l, &r);
            box[j] = l;
            box[j + 1] = r;
        }
    }
}

// For example 13 gives 16, while 8 and 0 stay as they are.
uint32_t CBlowFish::GetOutputLength(uint32_t n) { return n % 8 == 0 ? n : n + (8 - n % 8); }

uint32_t CBlowFish::Encode(const uint8_t* in, uint8_t* out, uint32_t n) const
{
    const uint32_t length = GetOutputLength(n);
    for (uint32_t at = 0; at < length; at += 8) {
        uint8_t* block = out + at;
        if (in != out) {
            // With n = 13 the second block takes 5 bytes and 3 zeros.
            const uint32_t take = n - at < 8 ? n - at : 8;
            std::memcpy(block, in + at, take);
            std::memset(block + take, 0, 8 - take);
        } else if (n - at < 8) {
            // In place the data is already there, and only the tail past n is cleared.
            std::memset(block + (n - at), 0, 8 - (n - at));
        }
        CryptBlock(block, false);
    }
    return length;
}

bool CBlowFish::Decode(const uint8_t* in, uint8_t* out, uint32_t n) const
{
    if (n % 8 != 0)
        return false;
    for (uint32_t at = 0; at < n; at += 8) {
        uint8_t* block = out + at;
        if (in != out)
            std::memcpy(block, in + at, 8);
        CryptBlock(block, true);
    }
    return true;
}

void CBlowFish::KeyFromPlayerID(uint64_t playerId, uint8_t key[kKeyLength]) { LittleEndian::put64(key, playerId); }
