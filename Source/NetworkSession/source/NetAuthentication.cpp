/*
 * Stores each digest with its name in lists that grow together, and writes a digest as hex text.
 */
#include "Source/NetworkSession/source/NetAuthentication.h"

#include <cstdio>
#include <cstring>

#include "Source/NetworkSession/source/NetException.h"

namespace Net {

bool Authentication::Hash::GetHashString(char* buffer, uint32_t size) const
{
    if (buffer == nullptr || size <= 32)
        return false;
    // Each pass also writes a terminator, which the next pass overwrites; the last lands at index
    // 32.
    for (int i = 0; i < 16; ++i)
        std::snprintf(buffer + 2 * i, 3, "%2x", digest[i]);
    buffer[32] = '\0';
    return true;
}

void Authentication::AddEntry(const uint8_t* digest, const std::wstring& name)
{
    Hash hash;
    std::memcpy(hash.digest, digest, sizeof hash.digest);
    m_hashes.push_back(hash);
    m_names.push_back(name);
    AppendPackedName(m_packed, name);
}

}  // namespace Net
