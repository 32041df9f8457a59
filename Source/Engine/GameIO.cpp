#include "Source/Engine/GameIO.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

int GameIO::loadGame(const char* path)
{
    StandIn::record("GameIO::loadGame");
    if (StandIn::answer("GameIO::loadGame", false))
        return 0;
    dbTracefAux("GameIO: cannot load '%s': loading saved games is not part of this build yet", path);
    return 1;
}
