// The weapons mounted on legacy ships and subsystems, as far as the definitions make them: the
// per-mount record (its joints, rest frame and slave links) and the gun bindings that tie model
// joints to a mount; and the least live weapon a ship carries (its type, mount, switch, activation
// and ranges). Aiming, firing and its results come with the legacy weapons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HierarchyJoint;
class Ship;
class WeaponStatic;

// stand-in: qv_weapons_prevel
struct WeaponClassSpecificInfo {
    std::string weaponName;
    std::string jointName;
    std::string fireEventName;
    vector3 position;
    vector3 direction = vector3(0.0f, 1.0f, 0.0f);
    vector3 rest = vector3(0.0f, 0.0f, 1.0f);
    vector3 side = vector3(0.0f, 0.0f, 1.0f);
    // The rest frame: row 0 side, row 1 direction, row 2 rest.
    matrix3 staticCoordSys = matrix3::ident;
    vector3 latitudeOffset;
    vector3 muzzleOffset;
    const HierarchyJoint* muzzleJoint = nullptr;
    // A slave's driving mount and the mount it fires at an offset from (indices into the owner's
    // list); a master keeps -1 and 0.
    int32_t slaveDriverIndex = -1;
    int32_t fireOffsetIndex = 0;

    void bindStaticCoordSys()
    {
        staticCoordSys.PutVector3InRow(0, side);
        staticCoordSys.PutVector3InRow(1, direction);
        staticCoordSys.PutVector3InRow(2, rest);
    }
    // The offset of a model-space point from the position, in the rest frame.
    vector3 toStatic(const vector3& modelPoint) const
    {
        const vector3 d(modelPoint.x - position.x, modelPoint.y - position.y, modelPoint.z - position.z);
        const vector3 r0 = staticCoordSys.GetRow(0);
        const vector3 r1 = staticCoordSys.GetRow(1);
        const vector3 r2 = staticCoordSys.GetRow(2);
        return vector3(r0.x * d.x + r0.y * d.y + r0.z * d.z, r1.x * d.x + r1.y * d.y + r1.z * d.z,
                       r2.x * d.x + r2.y * d.y + r2.z * d.z);
    }
};

// A model joint a mount animates: its turret base (1), its elevation (2) or its muzzle moved by
// recoil (4, the recoil distance as the value).
// stand-in: qv_weapons_prevel
struct GunBinding {
    enum Kind : uint8_t { TurretBase = 1, Latitude = 2, Muzzle = 4 };
    const HierarchyJoint* joint = nullptr;
    float value = 0.0f;
    uint8_t weaponIndex = 0;
    uint8_t kind = 0;
};

// A type's mounts (index = position in the list) and its gun bindings.
// stand-in: qv_weapons_prevel
struct WeaponStaticInfo {
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> weapons;
    std::vector<GunBinding> gunBindings;

    void clear()
    {
        weapons.clear();
        gunBindings.clear();
    }
};

// A weapon on a ship: its type and mount, whether it is switched on, the activation mask of its type
// and its ranges. Owned by the ship (or subsystem) that mounts it.
// stand-in: qv_weapons_prevel
class Weapon : public SaveObject {
public:
    Weapon(Ship* owner, WeaponStatic* type, const WeaponClassSpecificInfo* mount, int32_t index);
    explicit Weapon(SaveGameData* data);

    WeaponStatic* getStatic() const { return m_static; }
    const WeaponClassSpecificInfo* getMount() const { return m_mount; }
    // The type and the mount again (after a load, or a reload of the type).
    void bindStatics(WeaponStatic* type, const WeaponClassSpecificInfo* mount);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int32_t getActivation() const;
    float getMaxRange() const;
    float getMinRange() const;
    int32_t getIndex() const { return m_index; }
    // One tick of firing: whether it fired (never, until the legacy weapons).
    bool shoot(float dt);
    void resetTarget() {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "WeaponFixed"; }
    bool isDeterministic() const override { return true; }

    bool m_enabled = true;
    int32_t m_index = 0;

private:
    WeaponStatic* m_static = nullptr;
    const WeaponClassSpecificInfo* m_mount = nullptr;
};
