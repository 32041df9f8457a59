// The sync checker's start of a game: snapshots kept in a multiplayer game (rubric 3), the buffer
// size and the level from the game settings.
#include "Source/Engine/Network/SyncChecking.h"

#include "Source/Engine/gameSettings.h"

bool SyncChecking::startupInGame()
{
    SyncChecking* checker = g_syncChecking;
    if (checker == nullptr)
        return true;
    const GameSettings* settings = GameSettings::Instance();
    checker->m_keepSnapshots = settings != nullptr && settings->getGameRubric() == GameSettings::GR_MULTIPLAYER;
    checker->m_bufferSize = settings != nullptr ? settings->getSyncCheckingBufferSize() : 50;
    checker->selectLevel();
    return true;
}
