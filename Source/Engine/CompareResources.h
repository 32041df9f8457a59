// The order in which a harvester prefers resources, shared by both editions' harvest commands
// (ResourceCommand_choose.cpp). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Selection.h"

class Ent;
class Resource;
class Ship;

// Whether resource a is a better choice than b for a harvester (and the ship it would dock with,
// may be null): the kind it is already working, no full salvage, distance bands of
// "similarDistance" with crowding, enough RUs to fill the hold, beyond the dock ship, nearer.
class CompareResources : public Selection::MinElementCompare {
public:
    CompareResources(Ship* ship, Ship* dockShip) : m_ship(ship), m_dockShip(dockShip) {}
    bool Compare(const Ent& a, const Ent& b) const override;
    // Distance band plus crowding: distance / "similarDistance" + interested + 1 - spaces, at
    // least 0.
    int32_t score(const Resource& resource) const;
    // 0, 1 or 2: the quarter turns between the dock ship's way from the harvester and the
    // resource's way from the dock ship.
    int32_t directionBand(const Resource& resource) const;

private:
    Ship* m_ship;
    Ship* m_dockShip;
};
