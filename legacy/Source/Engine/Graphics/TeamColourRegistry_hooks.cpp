// The registry's start and end: while it exists, players coming back from a saved game without a
// colour register theirs with it (the mission scripts' colour changes are not this edition's).
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include "Source/Engine/Graphics/TeamColour_players.h"

bool TeamColourRegistry::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new TeamColourRegistry;
    TeamColourPlayers::take(true);
    return true;
}

bool TeamColourRegistry::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    TeamColourPlayers::take(false);
    delete s_instance;
    s_instance = nullptr;
    return true;
}
