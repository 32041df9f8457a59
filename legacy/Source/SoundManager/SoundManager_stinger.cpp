// The legacy sound manager's stinger before the music is built: the play is counted and logged.
#include <string>

#include "Source/SoundManager/SoundManager.h"

// stand-in: qv_soundmanager_prevel
void SoundManager::StingerPlay(const PatchID& patch)
{
    ++m_played;
    m_log.push_back(std::string("stinger ") + patch.GetFileName());
}
