// A repairable ship's repair ability: repair craft latch onto its repair points and mend it, and
// it flies slower while they work on it. Beam healers register here too and count as latched
// without being so, but heal only through their weapons.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchPointManager.h"

class Ship;

class RepairManager : public LatchPointManager {
public:
    // Its points are the ship type's repair points.
    explicit RepairManager(Ship* ship);
    // For a load: the ship and the points come back with rebind.
    RepairManager();
    explicit RepairManager(SaveGameData*) : RepairManager() {}

    // The ship and its type's points after a load; the slots read keep their holders when the
    // points still match them (or the model gives none).
    void rebind(Ship* ship);

    // The latch-point upkeep, then every latched repairer adds its type's rate for this ship's dock
    // family × UniverseDOTMultiplier in health.
    void update(float dt) override;
    // While a repairer is registered and the ship is damaged, its top speed is cut to the
    // tuning's slowDownFactor.
    void applySlowDown();
    // A repairer whose repair command heals by beam counts as latched.
    bool isVirtuallyLatched(const Ship* ship) const override;

    // Repair craft that have chosen this ship as their target (a null ship is ignored).
    void registerInterestedShip(Ship* ship);
    void unRegisterInterestedShip(Ship* ship);
    int32_t interestedCount() const;

    // "RepairManager": the interested ships; then the base's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "RepairManager"; }

    std::vector<EntID> m_interestedShips;

private:
    static std::vector<LatchPoint> PointsOf(const Ship* ship);
    static const SaveData s_rows[1];
};
