// A digest in a settings image: a set flag, the 16 bytes, then the running state of the digest
// as 32-bit programs laid it out (108 bytes in all).
#pragma once

#include <cstdint>
#include <cstring>

#include "Source/Engine/MD5Hash.h"

namespace MD5HashImage {

// A digest in a file: a set flag, the 16 bytes, then the running state, which a finished digest
// no longer needs and which is written as zeros.
constexpr uint32_t kDigestImageSize = 108;

inline void PutDigest(uint8_t* out, const MD5Hash& hash)
{
    std::memset(out, 0, kDigestImageSize);
    out[0] = hash.IsValid() ? 1 : 0;
    hash.GetValue(out + 1);
}

inline MD5Hash GetDigest(const uint8_t* in)
{
    if (in[0] == 0) {
        bool zero = true;
        for (int i = 1; i <= 16; ++i)
            zero = zero && in[i] == 0;
        if (zero)
            return MD5Hash();
    }
    return MD5Hash(in + 1);
}

}  // namespace MD5HashImage
