// A legacy ship's salvage ability: salvage craft take its salvage points ("SalvagePoint<n>" of its
// model) through its latch-point registry, latch on and tow it; once the ship towing it has docked
// it goes to that ship's owner and sleeps in the hold. Saved with its ship (the managed ship and
// the registry's holders); game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Saveable.h"

class Ship;

class SalvageManager : public SaveObject {
public:
    explicit SalvageManager(Ship* ship);
    explicit SalvageManager(SaveGameData* data);

    // The registry's upkeep; then, towed by a ship whose dock command has docked, the ship's
    // squadron goes to the tower's owner and sleeps.
    void update(float dt);
    LatchPointManager& latchPoints() { return m_latchPoints; }
    const LatchPointManager& latchPoints() const { return m_latchPoints; }
    static std::vector<LatchManager::LatchPoint> PointsOf(const Ship* ship);

    // "SalvageManager": the managed ship, the registered ships, the slots' holders.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "SalvageManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    std::vector<EntID> m_savedRegistered;
    std::vector<EntID> m_savedSlots;

private:
    LatchPointManager m_latchPoints{nullptr};
};
