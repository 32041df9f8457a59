// stand-in: qv_frontend_prevel
// The player profiles as far as the rules catalogue reads them: the current profile and the
// digest of the rules of its last multiplayer game.
#pragma once

#include <cstdint>

#include "Source/Engine/MD5Hash.h"

// The effect levels a profile applies to the graphics options. Until profiles are read, every
// profile has the default profile's: one shadow and the full hyperspace effect.
struct ProfileFXLevels {
    int32_t shadows = 1;
    int32_t hyperspaceQuality = 1;
};

class PlayerProfile {
public:
    // True and the digest when the profile has played a multiplayer game.
    bool GetLastMPGameRules(MD5Hash& out) const;
    void SetLastMPGameRules(const MD5Hash& hash);
    const ProfileFXLevels& GetFXLevels() const { return m_fx; }
    void SetFXLevels(const ProfileFXLevels& levels) { m_fx = levels; }

private:
    ProfileFXLevels m_fx;
    bool m_hasLastRules = false;
    MD5Hash m_lastRules;
};

class PlayerProfileMan {
public:
    static PlayerProfileMan* Instance();
    // Null when no profile is chosen.
    PlayerProfile* GetCurrentProfile() const { return m_current; }
    void SetCurrentProfile(PlayerProfile* profile) { m_current = profile; }

private:
    PlayerProfile* m_current = nullptr;
};
