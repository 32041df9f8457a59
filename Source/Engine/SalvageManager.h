// A salvageable ship's side of salvage: a salvaging ship registers with it, latches onto one of its
// salvage points, lifts it and carries it to a carrier; once that ship has docked the object
// belongs to the carrier's player and sleeps. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/ShipStatic.h"

class Ship;

using SalvageManagerStatic = ShipStatic::LatchPointData;

class SalvageManager : public LatchPointManager {
public:
    // Its points are the type's salvage points.
    explicit SalvageManager(Ship* ship);
    explicit SalvageManager(SaveGameData* data);
    void rebind(Ship* ship);
    const SalvageManagerStatic* getStaticData() const;

    // The latch-point upkeep, then the hand-over once the carrying ship has docked.
    void update(float dt) override;

    // "SalvageManager": a placeholder entry; then the base's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalvageManager"; }

    static std::vector<LatchPoint> PointsOf(const Ship* ship);
};
