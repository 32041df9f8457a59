// The order in which a legacy docking ship ranks carriers: Compare(a, b) is true when carrier a
// is the better one. A carrier guarding the docking ship comes first; then the lower score (the
// distance band of the meeting point, in "dockingDistanceBandSize" steps, plus the crowding of
// other squadrons heading there within that band, per path suiting the docker); equal scores go
// to the lower object id, or for a harvester to the hold with the greater drop-off number.
#pragma once

#include <cstdint>

class Ent;
class Ship;

class CompareDockTargets {
public:
    CompareDockTargets(const Ship* docker, bool resource) : m_docker(docker), m_resource(resource) {}
    bool Compare(const Ent& a, const Ent& b) const;
    // The band plus the crowding share (lower is better).
    int32_t score(const Ship& carrier) const;
    // Whether the carrier's squadron guards the docking ship.
    static bool guards(const Ship* carrier, const Ship* docker);

private:
    const Ship* m_docker;
    bool m_resource;
};
