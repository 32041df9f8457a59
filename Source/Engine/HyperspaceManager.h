// Hyperspace jumps in progress. Stand-in of the tick hook; the abilities issue completes it.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveableStandIn.h"
#include "Source/Mathlib/vector3.h"

// The hyperspace window's tuning: the window's size factor across the ship (x and y) and along
// it (z), and the clip size, read by Startup from "data:effect/hyperspaceeffecttweaks.lua" (a
// value the file lacks keeps its default). One instance between Startup and Shutdown (the game
// renderer's). Game thread only.
class HyperspaceEffectSettings {
public:
    static bool Startup();
    static bool Shutdown();
    // The instance, or null outside Startup and Shutdown.
    static HyperspaceEffectSettings* Instance() { return s_instance; }
    // The instance's values, the defaults when there is none.
    static const HyperspaceEffectSettings& Current();

    float effectSize = 1.5f;
    float effectLead = 1.7f;
    float clipSize = 1.25f;

private:
    static HyperspaceEffectSettings* s_instance;
};

class Selection;
class Squadron;

// stand-in: qv_weapons
class HyperspaceManager : public SaveableStandIn {
public:
    HyperspaceManager() : SaveableStandIn("HyperspaceManager", true) {}
    void update(float dt);
    // Whether the squadron may jump now (stand-in: recorded; yes unless a test's responder says
    // otherwise; the inhibitors' reach comes with the abilities issue).
    bool canHyperspace(const Squadron& squadron) const;
    void interpolateHyperspacingShips();
    // Volumes and inhibiting ships in whose reach jumps stop: each handle at most once, in the
    // order added. Stand-in: the set is kept and the calls recorded; the jumps are to come.
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    const std::vector<EntID>& getInhibitors() const { return m_inhibitors; }
    // The resource units that jumping the selected ships from one point to the other costs: each
    // ship's hyperspace cost for the distance, summed; 0 for an empty selection.
    static float costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to);

private:
    std::vector<EntID> m_inhibitors;
};
