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
    // Whether the squadron may jump now: not while a ship of a player not allied with its owner
    // carries an inhibitor (the inhibitors' spheres come with the legacy hyperspace manager); a
    // squadron without ships or owner may not.
    bool canHyperspace(const Squadron* squadron) const;
    // Into the set once, out of it.
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    // The id numbers (EntID::getID).
    const std::vector<uint32_t>& getInhibitors() const { return m_inhibitors; }

private:
    std::vector<uint32_t> m_inhibitors;
};
