#include "Source/Engine/FrontEnd/PlayerProfile.h"

#include "Source/Engine/StandIn.h"

void PlayerProfileGameOptions::Apply() { StandIn::record("PlayerProfileGameOptions::Apply"); }

PlayerProfileMan* PlayerProfileMan::Instance()
{
    static PlayerProfileMan manager;
    return &manager;
}

bool PlayerProfile::GetLastMPGameRules(MD5Hash& out) const
{
    if (m_lastMPGameRules.size() != 16)
        return false;
    out = MD5Hash(reinterpret_cast<const unsigned char*>(m_lastMPGameRules.data()));
    return true;
}
