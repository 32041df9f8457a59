// A legacy ship's build queue as far as the players reach it: the ship it belongs to. Its jobs,
// their progress, costs and events come with the legacy production. Game thread only.
#pragma once

class Ship;

// stand-in: qv_players_prevel
class BuildQueue {
public:
    explicit BuildQueue(Ship* ship) : m_ship(ship) {}
    Ship* getShip() const { return m_ship; }

private:
    Ship* m_ship;
};
