// The legacy player's own game event: a ship joins one of its squadrons (kind 12).
#pragma once

#include "Source/Engine/GameEventSys.h"

class Ship;

class GameEvent_AddShipToSquadron : public GameEventSys::Event {
public:
    GameEvent_AddShipToSquadron(Player* player, Ship* ship) : Event(player, GameEventKind::AddShipToSquadron), m_ship(ship)
    {
    }
    Ship* m_ship;
};
