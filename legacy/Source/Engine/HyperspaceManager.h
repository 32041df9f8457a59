// The universe's hyperspace manager as far as the tick and the ships reach it: its step and the
// set of hyperspace inhibitors (the ids of the ships that carry one, in the order they registered).
// The groups in hyperspace, their effects, timing, the inhibitors' spheres and save come with the
// legacy hyperspace manager. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class Squadron;

// stand-in: qv_weapons_prevel
class HyperspaceManager {
public:
    void update(float dt);
    // Into the set once, out of it.
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    // The id numbers (EntID::getID).
    const std::vector<uint32_t>& getInhibitors() const { return m_inhibitors; }
    // Whether the squadron may jump now; the inhibitors' spheres and costs come with the legacy
    // hyperspace manager: it always may.
    bool canHyperspace(const Squadron*) const { return true; }

private:
    std::vector<uint32_t> m_inhibitors;
};
