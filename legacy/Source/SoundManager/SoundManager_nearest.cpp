// The nearest ship as the ship pass last saw it. Only kept: the battle music that reads it comes
// with the legacy sound manager's music.
#include "Source/SoundManager/SoundManager.h"

// stand-in: qv_soundmanager_prevel
void SoundManager::SetNearestEntity(float distance, bool active)
{
    m_nearestDistance = distance;
    m_nearestActive = active;
}
