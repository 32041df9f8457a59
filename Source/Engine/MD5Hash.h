// A 16-byte MD5 digest (RFC 1321): the identity of game-rules sets, levels and network records.
// Either computed (Update, then Finish) or given as 16 stored bytes.
#pragma once

#include <cstdint>

#include "Source/FileIO/MD5.h"

class MD5Hash {
public:
    // Not valid; digest all zero.
    MD5Hash();
    // Valid, holding the 16 given bytes.
    explicit MD5Hash(const unsigned char* digest);

    void Update(const void* data, uint32_t length);
    // Completes the digest and marks it valid.
    void Finish();
    void GetValue(unsigned char* out) const;
    const unsigned char* GetDigest() const { return m_digest; }
    bool IsValid() const { return m_valid; }

protected:
    bool m_valid;
    MD5_CTX m_state;
    unsigned char m_digest[16];
};
