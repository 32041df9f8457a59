// A ship's mount point for a subsystem. Stand-in: the ship it belongs to; the hardpoint issue
// completes it.
#pragma once

class Ship;

class HardPoint {
public:
    explicit HardPoint(Ship* ship) : m_ship(ship) {}
    Ship* getShip() const { return m_ship; }

private:
    Ship* m_ship;
};
