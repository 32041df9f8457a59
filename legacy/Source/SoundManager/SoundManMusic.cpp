// The legacy sound manager's music, as far as the front end reaches it: the front-end music's start
// is traced and recorded, for the music comes with the legacy sound manager's streams.
#include "Source/SoundManager/SoundManager.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

// stand-in: qv_soundmanager_prevel
void SoundManager::MusicStartFE()
{
    StandIn::record("SoundManager::MusicStartFE");
    dbTracefAux("SoundManager: front-end music starts");
}
