// The front end's tracks of the sound configuration script, both optional: its music ("FEMusic")
// and, while no battle track is set, its battle music ("FEBattleMusic").
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void SoundManager::InitFrontEndTracks(LuaConfig& config)
{
    char track[351];
    if (config.GetString("FEMusic", track, sizeof track))
        m->frontEndTrack.Load(track);
    if (!m->battleTrack.isValid() && config.GetString("FEBattleMusic", track, sizeof track))
        m->battleTrack.Load(track);
}
