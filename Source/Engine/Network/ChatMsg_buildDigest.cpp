// How this edition makes its build digest.
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/SaveGameData.h"

Authenticator::Authenticator()
{
    // Derived from the network version and the build, so builds that cannot play together differ.
    m_digest[0] = 0x51564E58u ^ QV2_NETWORK_VERSION;
    m_digest[1] = 0x4C4F434Bu ^ QV2_BUILD_NUMBER;
    m_digest[2] = 0x53544550u ^ QV2_CHANGELIST;
    m_digest[3] = 0x9E3779B9u;
}
