// The legacy ship type's static data as far as the object factory and the definition functions
// read and fill it: the number of ships in one squadron, the weapon mounts, the command data in
// the slots of their command types, the ability flags and records, and the objects spawned when a
// ship dies. The definition keys and the rest of a ship type come with the legacy ships.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ShipStatic_abilities.h"
#include "Source/Engine/Weapon.h"

// stand-in: qv_ships_prevel
class ShipStatic : public EntWithMeshStatic {
public:
    // One salvage spawned when a ship dies (angles in radians).
    struct SalvageSpawn {
        std::string name;
        uint32_t count = 0;
        float percentage = 0.0f;
        vector3 position;
        float positionRandom = 0.0f;
        vector3 rotation;
        float rotationRandom = 0.0f;
        vector3 addedVelocity;
        float addedVelocityRandom = 0.0f;
        vector3 addedAngularVelocity;
        float addedAngularVelocityRandom = 0.0f;
    };
    // One dust cloud spawned when a ship dies (angles in radians).
    struct DustCloudSpawn {
        std::string name;
        float count = 0.0f;
        float percentage = 0.0f;
        vector3 position;
        float positionRandom = 0.0f;
        float rotation = 0.0f;
        float rotationRandom = 0.0f;
        vector3 addedVelocity;
        float addedVelocityRandom = 0.0f;
        float colour[4] = {0, 0, 0, 0};
        float size = 0.0f;
        float sizeRandom = 0.0f;
    };

    explicit ShipStatic(const std::string& name) : EntWithMeshStatic(EntType::Ship, name) {}

    void addSalvageToSpawnWhenDying(const SalvageSpawn& spawn) { salvageSpawns.push_back(spawn); }
    void addDustCloudToSpawnWhenDying(const DustCloudSpawn& spawn) { dustCloudSpawns.push_back(spawn); }
    // Puts the data in its command type's slot, deleting what was there.
    void setCommandData(int32_t slot, BaseCommandStaticInfo* data) { commandData[slot].reset(data); }
    void clearCommandData(int32_t slot) { commandData[slot].reset(); }
    const BaseCommandStaticInfo* getCommandData(int32_t slot) const
    {
        return slot >= 0 && slot < COMMAND_SlotCount ? commandData[slot].get() : nullptr;
    }
    void setShipHoldStatic(ShipHoldStatic* hold)
    {
        shipHold.reset(hold);
        hasShipHold = hold != nullptr;
    }
    ShipHoldStatic* getShipHoldStatic() const { return shipHold.get(); }

    // Ships in one squadron of this type.
    uint32_t SquadronSize = 1;

    WeaponStaticInfo weaponInfo;
    std::unique_ptr<BaseCommandStaticInfo> commandData[COMMAND_SlotCount];
    bool abilities[AB_Count] = {};
    std::unique_ptr<ShipHoldStatic> shipHold;
    bool hasShipHold = false;
    std::unique_ptr<SalvageManagerStatic> salvageManagerStatic;
    std::unique_ptr<RepairManagerStatic> repairManagerStatic;
    std::unique_ptr<CaptureStatic> captureStatic;
    std::unique_ptr<DefenseFieldManagerStatic> defenseFieldManagerStatic;
    // The abilities whose own records come with their issues, marked as asked for.
    std::vector<std::string> plainAbilities;
    std::vector<SalvageSpawn> salvageSpawns;
    std::vector<DustCloudSpawn> dustCloudSpawns;
};
