#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/StandIn.h"

Lobby* ApplicationLobby()
{
    static Lobby lobby;
    return &lobby;
}

void Lobby::Think() { StandIn::record("Lobby::Think"); }

void Lobby::PlayerSetPlaying(bool playing) { StandIn::record("Lobby::PlayerSetPlaying", playing ? 1u : 0u); }
