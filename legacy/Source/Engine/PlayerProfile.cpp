// stand-in: qv_frontend_prevel
// The legacy front end (flow, profiles, main menu, options) replaces this least form.
#include "Source/Engine/PlayerProfile.h"

bool PlayerProfile::GetLastMPGameRules(MD5Hash& out) const
{
    if (!m_hasLastRules)
        return false;
    out = m_lastRules;
    return true;
}

void PlayerProfile::SetLastMPGameRules(const MD5Hash& hash)
{
    m_lastRules = hash;
    m_hasLastRules = true;
}

PlayerProfileMan* PlayerProfileMan::Instance()
{
    static PlayerProfileMan s_manager;
    return &s_manager;
}
