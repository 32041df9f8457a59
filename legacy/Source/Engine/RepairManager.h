// A legacy ship's repair ability: repair craft take its repair points ("RepairPoint<n>" of its
// model) through its latch-point registry, latch on and mend it, each by its type's rate for this
// ship's dock family per second. Saved with its ship (the managed ship and the registry's holders);
// game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Saveable.h"

class Ship;

class RepairManager : public SaveObject {
public:
    explicit RepairManager(Ship* ship);
    explicit RepairManager(SaveGameData* data);

    // The registry's upkeep, then every latched repairer mends the ship for dt seconds.
    void update(float dt);
    // The repair's slow-down of the ship's multipliers (none while nobody repairs it).
    void applySlowDown() {}
    LatchPointManager& latchPoints() { return m_latchPoints; }
    const LatchPointManager& latchPoints() const { return m_latchPoints; }
    // The type's repair points in the registry's form.
    static std::vector<LatchManager::LatchPoint> PointsOf(const Ship* ship);

    // "RepairManager": the managed ship, the registered ships, the slots' holders.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The registry gets its ship and points back; the holders read stay when the points match.
    void postRestore() override;
    const char* saveToken() const override { return "RepairManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    std::vector<EntID> m_savedRegistered;
    std::vector<EntID> m_savedSlots;

private:
    LatchPointManager m_latchPoints{nullptr};
};
