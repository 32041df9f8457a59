// stand-in: qv_frontend_prevel
// The player profiles as far as the rules catalogue reads them: the current profile and the
// digest of the rules of its last multiplayer game.
#pragma once

#include <cstdint>

#include "Source/Engine/MD5Hash.h"

// The effect levels a profile applies to the graphics options and the detail switches, in the
// order the profile stores them, and its video options' vertical sync. Until profiles are read,
// every profile has the default profile's: one shadow, scars, the full hyperspace effect, every
// light, greebles and the automatic level of detail, vertical sync off. The distance fog and the
// weapon effects are stored only.
struct ProfileFXLevels {
    int32_t shadows = 1;
    int32_t distanceFog = 1;
    int32_t damageFX = 1;
    int32_t weaponFX = 1;
    int32_t hyperspaceQuality = 1;
    int32_t lightLOD = 3;
    int32_t greebles = 1;
    int32_t autoLOD = 1;
    bool enableVsync = false;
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
