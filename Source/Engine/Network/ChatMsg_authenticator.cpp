// The build digest's bytes, as both editions keep them: four words, each least significant byte
// first.
#include "Source/Engine/Network/ChatMsg.h"

void Authenticator::GetHash(unsigned char* out) const
{
    for (int word = 0; word < 4; ++word)
        for (int byte = 0; byte < 4; ++byte)
            out[4 * word + byte] = static_cast<uint8_t>(m_digest[word] >> (8 * byte));
}
