// The front end's one track of the sound configuration script: its music ("FEMusic", optional).
// This edition's front end has no battle music: "FEBattleMusic" is not read, and the battle track
// stays as it was.
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void SoundManager::InitFrontEndTracks(LuaConfig& config)
{
    char track[351];
    if (config.GetString("FEMusic", track, sizeof track))
        m->frontEndTrack.Load(track);
}
