/*
 * Writes the digest as lowercase hex, high half first: 0x0A gives "0a".
 */
#include "Source/Engine/MD5Hash.h"

#include <ostream>

void MD5Hash::Print(std::ostream& out) const
{
    static const char kDigits[] = "0123456789abcdef";
    for (unsigned char byte : m_digest)
        out << kDigits[byte >> 4] << kDigits[byte & 0xF];
}
