// A 16-byte MD5 digest (RFC 1321): the identity of game-rules sets, levels and network records.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "Source/FileIO/MD5.h"

class MD5Hash {
public:
    // Not valid; the running digest at its start values; all zero bytes.
    MD5Hash();
    // Valid, with these 16 bytes.
    explicit MD5Hash(const unsigned char* digest);

    void Update(const void* data, unsigned len);
    // Completes the running digest into the value, which becomes valid.
    void Finish();
    void GetValue(unsigned char* out) const;
    bool IsValid() const { return m_valid; }
    // The 16 bytes as 32 lower-case hexadecimal digits (the legacy edition's, MD5Hash_print.cpp).
    void Print(std::ostream& out) const;

protected:
    bool m_valid = false;
    MD5 m_stream;
    unsigned char m_digest[16] = {};
};
