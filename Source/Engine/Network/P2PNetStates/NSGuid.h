// The identifier of one player-drop sequence: an MD5 digest. Two guids are the same when their 16
// digest bytes are.
#pragma once

#include <string>

#include "Source/Engine/MD5Hash.h"

class NSGuid : public MD5Hash {
public:
    static const unsigned char ZEROES[16];
    // Finished, 16 zero bytes.
    static const NSGuid Empty;

    NSGuid() = default;
    // Finished, holding the 16 bytes.
    explicit NSGuid(const unsigned char* digest) : MD5Hash(digest) {}

    bool operator==(const NSGuid& other) const;
    bool operator!=(const NSGuid& other) const { return !(*this == other); }
    // "NSGuid{" 8 hex digits "-" 8 "-" 8 "-" 8 "}", lower case.
    std::string ToString() const;
};
