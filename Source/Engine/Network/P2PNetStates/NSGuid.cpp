/*
 * Compares guids by their 16 digest bytes and renders them as text.
 */
#include "Source/Engine/Network/P2PNetStates/NSGuid.h"

#include <cstdio>
#include <cstring>

const unsigned char NSGuid::ZEROES[16] = {};
const NSGuid NSGuid::Empty(NSGuid::ZEROES);

bool NSGuid::operator==(const NSGuid& other) const { return std::memcmp(m_digest, other.m_digest, sizeof m_digest) == 0; }

std::string NSGuid::ToString() const
{
    std::string text = "NSGuid{";
    for (int i = 0; i < 16; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", m_digest[i]);
        text += digits;
        // The dashes follow bytes 3, 7 and 11, giving four groups of eight digits; byte 15 gets
        // none.
        if (i == 3 || i == 7 || i == 11)
            text += '-';
    }
    text += '}';
    return text;
}
