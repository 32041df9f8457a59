// Hyperspace jumps in progress. Stand-in of the tick hook; the abilities issue completes it.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveableStandIn.h"

class HyperspaceManager : public SaveableStandIn {
public:
    HyperspaceManager() : SaveableStandIn("HyperspaceManager", true) {}
    void update(float dt);
    void interpolateHyperspacingShips();
    // Volumes and inhibiting ships in whose reach jumps stop: each handle at most once, in the
    // order added. Stand-in: the set is kept and the calls recorded; the jumps are to come.
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    const std::vector<EntID>& getInhibitors() const { return m_inhibitors; }

private:
    std::vector<EntID> m_inhibitors;
};
