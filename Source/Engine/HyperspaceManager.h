// Hyperspace jumps in progress, the inhibitors that stop them, and the jump effects' settings.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class Player;
class Selection;
class Squadron;

// One squadron in transit: the seconds left, whether it left the map (no movement, no arrival by
// the timer), the squadron (the list empties when the squadron goes; the group is then dropped)
// and the movement per tick along the straight line to its destination.
class HyperspaceGroup {
public:
    float timer = 0.0f;
    bool offMap = false;
    SquadronList squadrons;
    vector3 step;

    Squadron* squadron() const { return squadrons.empty() ? nullptr : squadrons[0]; }
    void setSquadron(Squadron* squadron) { squadrons.push_back(squadron); }
};

// The squadrons in hyperspace and the objects that pull them out early. The hyperspace commands
// hand a squadron over when it has faded out; each tick the manager carries it in a straight line
// towards its destination and gives it back when its transit time is over (`exitHyperspace` of
// its command), or at the point where its path enters the reach of an inhibitor (a scripted volume
// or a hostile inhibiting ship: `dropOutOfHyperspace`, with the gate-abort damage). It prices
// jumps and tests whether a squadron may jump at all. Saved deterministically: the groups and
// the inhibitor set. Game thread only.
class HyperspaceManager : public Saveable {
public:
    HyperspaceManager();
    ~HyperspaceManager() override;
    HyperspaceManager(const HyperspaceManager&) = delete;
    HyperspaceManager& operator=(const HyperspaceManager&) = delete;

    // The tick: every group in the order it was added.
    void update(float dt);
    // Whether the squadron may jump now: not while its player's hyperspace is switched off, nor from
    // inside an inhibiting volume or within the reach of a hostile inhibiting ship.
    bool canHyperspace(const Squadron& squadron);
    // Walks the path from `start` along `step`: false (blocked) with `stopPoint` where the path
    // first enters an inhibitor's reach; inhibitors that no longer exist leave the set.
    bool canHyperspace(const vector3& start, const vector3& step, vector3& stopPoint, const Player* player);
    // The squadron enters hyperspace for its command's transit time, or for `time` (off map: until
    // brought back).
    void hyperspaceSquadron(Squadron& squadron);
    void hyperspaceSquadron(Squadron& squadron, float time, bool offMap);
    void hyperspaceOffMap(Squadron& squadron);
    // Brings the squadron back now (its command places it).
    void hyperspaceOnMap(Squadron& squadron);
    // Pulls the squadron out early where it is, with the gate-abort damage.
    void dropOutOfHyperspace(Squadron& squadron);
    bool isInTransit(const Squadron& squadron) const;
    const std::vector<HyperspaceGroup*>& getGroups() const { return m_shipsInHyperspace; }

    void interpolateHyperspacingShips();
    // Volumes and inhibiting ships in whose reach jumps stop: each handle at most once, in
    // ascending id order (the set order every peer walks).
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    const std::vector<EntID>& getInhibitors() const { return m_inhibitors; }
    // The resource units that jumping the selected ships from one point to the other costs: each
    // ship's hyperspace cost for the distance, summed; 0 for an empty selection.
    static float costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to);
    // The jump effects of the squadron's ship start (entering or leaving) or stop.
    static void playHyperspaceEffectsFor(Squadron* squadron, bool entering);
    static void stopHyperspaceEffectsFor(Squadron* squadron);

    // "HyperspaceManager": the groups (step, timer, off-map flag, squadron) and the inhibitor ids.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "HyperspaceManager"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct HyperspaceManagerSaveRows;
    void removeGroupsOf(const Squadron& squadron);
    void bringOut(Squadron& squadron);
    void clearGroups();
    void sensorPing(const Squadron& squadron, const char* kind) const;

    std::vector<HyperspaceGroup*> m_shipsInHyperspace;
    std::vector<EntID> m_inhibitors;
    uint32_t m_sensorTypeId = 0;
};
