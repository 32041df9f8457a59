// The game start-up list's music rows both editions share: the front end's music stopped as a game
// starts and the level's track played at the list's end (its stop is GameObjInit_musicstop.cpp).
// Without a sound manager (no sound entry ran) each does nothing.
#include "Source/Engine/GameObjInit.h"
#include "Source/SoundManager/SoundManager.h"

namespace GameInit {

bool musicStopFE()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStopFE();
    return true;
}

bool musicPlayDefault()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicPlayDefault();
    return true;
}

}  // namespace GameInit
