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
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/Weapon.h"

// stand-in: qv_ships_prevel
class ShipStatic : public EntWithMeshStatic {
public:
    static constexpr int32_t kCommandCount = 22;

    // One salvage spawned when a ship dies (angles in radians).
    struct spawnSalvage {
        std::string name;
        uint32_t count = 0;
        float percentage = 0.0f;
        float posX = 0.0f, posY = 0.0f, posZ = 0.0f, posRandom = 0.0f;
        float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f, rotRandom = 0.0f;
        float velX = 0.0f, velY = 0.0f, velZ = 0.0f, velRandom = 0.0f;
        float angVelX = 0.0f, angVelY = 0.0f, angVelZ = 0.0f, angVelRandom = 0.0f;
    };
    // One dust cloud spawned when a ship dies (angles in radians).
    struct spawnDustCloud {
        std::string name;
        uint32_t count = 0;
        float percentage = 0.0f;
        float posX = 0.0f, posY = 0.0f, posZ = 0.0f, posRandom = 0.0f;
        float rot = 0.0f, rotRandom = 0.0f;
        float velX = 0.0f, velY = 0.0f, velZ = 0.0f, velRandom = 0.0f;
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        float size = 0.0f, sizeRandom = 0.0f;
    };

    explicit ShipStatic(const std::string& name) : EntWithMeshStatic(EntType::Ship, name) {}

    void addSalvageToSpawnWhenDying(const spawnSalvage& record) { salvageToSpawn.push_back(record); }
    void addDustCloudToSpawnWhenDying(const spawnDustCloud& record) { dustCloudsToSpawn.push_back(record); }
    // Puts the data in its command type's slot, deleting what was there (null empties the slot).
    void setCommandData(int32_t commandType, BaseCommandStaticInfo* data) { commandData[commandType].reset(data); }
    const BaseCommandStaticInfo* getCommandData(int32_t commandType) const
    {
        return commandType >= 0 && commandType < kCommandCount ? commandData[commandType].get() : nullptr;
    }
    void setShipHoldStatic(ShipHoldStatic* hold) { m_shipHoldStatic = hold; }
    ShipHoldStatic* getShipHoldStatic() const { return m_shipHoldStatic; }
    ~ShipStatic() override { delete m_shipHoldStatic; }

    // Ships in one squadron of this type.
    uint32_t SquadronSize = 1;

    bool abilities[AB_Count] = {};
    std::unique_ptr<BaseCommandStaticInfo> commandData[kCommandCount];
    std::unique_ptr<CaptureStatic> captureData;
    std::unique_ptr<RepairManagerStatic> repairData;
    std::unique_ptr<SalvageManagerStatic> salvageData;
    std::unique_ptr<DefenseFieldManagerStatic> defenseFieldData;
    // The type's weapon mounts and gun bindings.
    WeaponStaticInfo weaponInfo;
    // In the order of the definition's calls.
    std::vector<spawnSalvage> salvageToSpawn;
    std::vector<spawnDustCloud> dustCloudsToSpawn;

private:
    ShipHoldStatic* m_shipHoldStatic = nullptr;
};
