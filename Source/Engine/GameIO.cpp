#include "Source/Engine/GameIO.h"

#include "Source/Engine/SaveGameData.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

// stand-in: qv_savegame
int GameIO::loadGame(const char* path)
{
    StandIn::record("GameIO::loadGame");
    if (StandIn::answer("GameIO::loadGame", false))
        return 0;
    dbTracefAux("GameIO: cannot load '%s': loading saved games is not part of this build yet", path);
    return 1;
}

// stand-in: qv_savegame
bool GameIO::pregame() { return StandIn::succeeds("GameIO::pregame"); }

// stand-in: qv_savegame
bool GameIO::postgame() { return StandIn::succeeds("GameIO::postgame"); }

bool GameIO::createIDMap(SaveGameData* data, SaveType type) { return data->createIDMap(type); }

bool GameIO::restoreIDMap(SaveGameData* data) { return data->restoreIDMap(); }

bool GameIO::saveObjectDatabase(SaveGameData* data, SaveType type) { return data->saveObjectDatabase(type); }

bool GameIO::restoreObjectDatabase(SaveGameData* data) { return data->loadObjectDatabase(); }
