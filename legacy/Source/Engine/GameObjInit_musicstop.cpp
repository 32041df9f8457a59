// The game start-up list's "Default Level Music" shut-down: the level's music stopped with the
// game over one second, whatever fade the music type is tuned to. Without a sound manager it does
// nothing.
#include "Source/Engine/GameObjInit.h"
#include "Source/SoundManager/SoundManager.h"

namespace GameInit {

bool musicStop()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStop(1.0f);
    return true;
}

}  // namespace GameInit
