// The legacy universe's hyperspace manager: the squadrons in transit and the inhibitors that stop
// them. A legacy squadron flies several formations of its own, so a jump carries every formation
// of the squadron along the straight line to its destination and acts on every ship of it; a jump
// met by an inhibitor's reach drops out there, damaged. Off-map jumps wait in hyperspace until a
// script or an order brings them back. Prices, the inhibitor test and the saved record are both
// editions' (HyperspaceManager.cpp); carrying, ending and showing a jump are this edition's
// (HyperspaceManager_transit.cpp).
//
// Ownership: the manager owns its groups; a group refers to its squadron and watches its ships.
// Saved deterministically: the groups in jump order and the inhibitor set. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Player;
class Squadron;

class HyperspaceManager : public Saveable {
public:
    // One jump in progress: the seconds left (an off-map jump counts on below zero), whether it
    // left the map, the squadron (none once its last ship has gone; the next update drops the
    // group) and the movement per tick. It watches the squadron's ships while it holds it.
    class HyperspaceGroup final : public Selection::Observer {
    public:
        HyperspaceGroup() = default;
        ~HyperspaceGroup();
        HyperspaceGroup(const HyperspaceGroup&) = delete;
        HyperspaceGroup& operator=(const HyperspaceGroup&) = delete;

        // Holds and watches the squadron (null: none).
        void setSquadron(Squadron* squadron);
        Squadron* squadron() const { return m_squadron; }
        // The formations moved so that the first lies at `position`, each keeping its offset from
        // the first, their ships on their slots; the squadron's home stays.
        void setPosition(const vector3& position);
        // Every formation moved by the step, its ships on their slots.
        void updatePosition();

        void Notify_Insertion(Ent*) override {}
        // The squadron's last ship left: the group lets go of it.
        void Notify_Removal(Ent* ent) override;

        float timer = 0.0f;
        bool offMap = false;
        vector3 step;

    private:
        Squadron* m_squadron = nullptr;
    };

    HyperspaceManager();
    ~HyperspaceManager() override;
    HyperspaceManager(const HyperspaceManager&) = delete;
    HyperspaceManager& operator=(const HyperspaceManager&) = delete;

    // The tick: every group in jump order.
    void update(float dt);
    // Whether the squadron may jump now: not while its player's hyperspace is switched off, nor from
    // inside an inhibiting volume or within the reach of a hostile inhibiting ship.
    bool canHyperspace(const Squadron& squadron);
    // Walks the path from `start` along `step`: false (blocked) with `stopPoint` where the path
    // first enters an inhibitor's reach; inhibitors that no longer exist leave the set.
    bool canHyperspace(const vector3& start, const vector3& step, vector3& stopPoint, const Player* player);
    // The squadron leaves the world for its command's transit time, or for `time` (off map: until
    // brought back).
    void hyperspaceSquadron(Squadron& squadron);
    void hyperspaceSquadron(Squadron& squadron, float time, bool offMap);
    void hyperspaceOffMap(Squadron& squadron);
    // Brings the squadron back now (its command places it).
    void hyperspaceOnMap(Squadron& squadron);
    // The jump ends early where the squadron is, every ship damaged (inhibited).
    void dropOutOfHyperspace(Squadron& squadron);
    // The jump ends at its destination.
    void bringSquadronOutOfHyperspace(Squadron& squadron);
    bool isInTransit(const Squadron& squadron) const;
    const std::vector<HyperspaceGroup*>& getGroups() const { return m_shipsInHyperspace; }

    void interpolateHyperspacingShips();
    // Volumes and inhibiting ships in whose reach jumps stop: each handle at most once, in
    // ascending id order (the set order every peer walks).
    void addInhibitor(const EntID& id);
    void removeInhibitor(const EntID& id);
    const std::vector<EntID>& getInhibitors() const { return m_inhibitors; }
    // The resource units that jumping the selected ships from one point to the other costs.
    static float costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to);
    // The squadron's jump effects start on every ship (entering or leaving), or stop.
    static void playHyperspaceEffectsFor(Squadron* squadron, bool entering);
    static void stopHyperspaceEffectsFor(Squadron* squadron);

    // "HyperspaceManager": the groups (step, timer, off-map flag, squadron) and the inhibitor ids.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "HyperspaceManager"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct HyperspaceManagerSaveRows;
    void removeGroupsOf(const Squadron& squadron);
    void bringOut(Squadron& squadron) { bringSquadronOutOfHyperspace(squadron); }
    void clearGroups();
    // The local player's sensor ping over the squadron's ships.
    void sensorPing(const Squadron& squadron, const char* kind) const;

    std::vector<HyperspaceGroup*> m_shipsInHyperspace;
    std::vector<EntID> m_inhibitors;
    uint32_t m_sensorTypeId = 0;
};

using HyperspaceGroup = HyperspaceManager::HyperspaceGroup;
