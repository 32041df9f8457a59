// Weapons mounted on ships and subsystems: the per-mount record a definition fills (mounting frame,
// slave links), the gun bindings that tie model joints to weapons, and the live weapon.
//
// The live weapon is the least its owners drive: it keeps its lock, counts its reload down and
// fires weapon fire of its type at the locked target; aiming, accuracy, bursts and the weapon
// results come with the weapons' own issue. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class AnimatorGun;
class Ent;
class EntWithMesh;
class HierarchyJoint;
class SaveGameData;
class Selection;
class WeaponFire;
class WeaponStatic;

// One weapon mounted on a joint of a model.
struct WeaponClassSpecificInfo {
    std::string weaponName;
    std::string jointName;
    std::string fireEventName;
    vector3 position;
    vector3 direction = vector3(0.0f, 1.0f, 0.0f);
    vector3 rest = vector3(0.0f, 0.0f, 1.0f);
    // Rows: side, direction, rest.
    matrix3 staticCoordSys = matrix3::ident;
    vector3 latitudeOffset;
    vector3 muzzleOffset;
    const HierarchyJoint* muzzleJoint = nullptr;
    // Indexes into the owner's weapon list (slaves only; -1 otherwise).
    int32_t slaveLinks[2] = {-1, -1};

    // The coordinate system from direction and rest: side = direction × rest (normalised; (0, 0, 1)
    // when they are parallel), then the rows side, direction, rest.
    void bindStaticCoordSys();
    // The offset of a model-space point from the position, in the coordinate system.
    vector3 toStatic(const vector3& modelPoint) const;
};

// A model joint a weapon animates: its turret base (1), its elevation (2) or its muzzle moved by
// recoil (4), with the recoil distance as the value.
struct GunBinding {
    enum Kind : uint8_t { TurretBase = 1, Latitude = 2, Muzzle = 4 };
    const HierarchyJoint* joint = nullptr;
    float value = 0.0f;
    uint8_t weaponIndex = 0;
    uint8_t kind = 0;
};

// A type's mounted weapons (index = position in the list) and its gun bindings.
class Weapon;

struct WeaponStaticInfo {
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> weapons;
    std::vector<GunBinding> gunBindings;
    // Mounts these weapons on their owner (a ship or a subsystem), into the owner's empty lists:
    // first the live weapons in mount order (a mount whose weapon type does not load gets none; the
    // others keep their mount index), then one gun animator per binding in binding order, on the
    // owner's joint hierarchy, driving the weapon of the binding's mount (null when it got none).
    // The order is the order of creation, which the ids the weapons make depend on.
    void mountWeapons(EntWithMesh* owner, std::vector<Weapon*>& live,
                      std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators) const;
    // Deletes an owner's gun animators, then the weapons they drive; both lists are left empty.
    static void unmountWeapons(std::vector<Weapon*>& weapons, std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators);
    void clear()
    {
        weapons.clear();
        gunBindings.clear();
    }
};

class Weapon {
public:
    Weapon(EntWithMesh* owner, int32_t index);
    ~Weapon();
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    void bindStatics(WeaponStatic* statics, WeaponClassSpecificInfo* info);
    // One step: counts the reload down and fires at the locked target when it is ready; whether it
    // fired.
    bool shoot(float dt);
    // Takes the target to fire at.
    void lockOn(const WeaponTargetInfo& info, const Selection& selection);
    // Fires once at a position (only a weapon whose activation shares a bit with `activation`);
    // the weapon fire (or missile, or mine) made, or null.
    Ent* blindFire(int32_t activation, const vector3& position);
    void resetTarget();
    float getPerSecondDamageRating() const;
    float getFireTime() const;
    float getTimeUntilCanFire() const { return m_timeUntilFire; }

    const std::string& getName() const;
    const WeaponStatic* getStatic() const { return m_static; }
    const WeaponClassSpecificInfo* getInfo() const { return m_info; }
    EntWithMesh* getOwner() const { return m_owner; }
    const EntID& getTarget() const { return m_target; }
    int32_t getIndex() const { return m_index; }
    // The weapon of a mount index in an owner's list, or null.
    static Weapon* withIndex(const std::vector<Weapon*>& weapons, int32_t index);
    int32_t getActivation() const;
    bool isHealing() const;
    // What weapon fire asks of the gun that fired it: its accuracy against an object (0 to 1), the
    // damage multiplier of its owner, and its muzzle in world space.
    float getAccuracy(Ent* target, bool withSpeed) const;
    float getDamageMultiplier() const;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const;

    bool m_enabled = true;

    // The live state a saved game keeps: index, enabled flag, reload time and target.
    void save(SaveGameData* data) const;
    void restore(SaveGameData* data);
    // The live state of a restored weapon taken over by the weapon made again from the type.
    void takeLiveState(const Weapon& restored);

    // A saved weapon list (member of type std::vector<Weapon*>): the count, then each weapon's live
    // state. Loading makes unbound weapons that hold the state until their owner makes its weapons
    // again from its type and calls rebindRestored.
    static bool saveList(void* member, SaveGameData* data, int32_t type);
    static bool loadList(void* member, SaveGameData* data);
    // `weapons` holds restored weapons; `setup` makes the owner's weapons again into `weapons`,
    // which then take the restored state in order.
    template <class Setup>
    static void rebindRestored(std::vector<Weapon*>& weapons, Setup setup)
    {
        std::vector<Weapon*> restored;
        restored.swap(weapons);
        setup();
        for (size_t i = 0; i < restored.size() && i < weapons.size(); ++i)
            weapons[i]->takeLiveState(*restored[i]);
        for (Weapon* weapon : restored)
            delete weapon;
    }

private:
    // Weapon fire of the type's fire kind from the owner towards the point, filed awake.
    Ent* fireAt(const vector3& position);

    EntWithMesh* m_owner;
    int32_t m_index;
    WeaponStatic* m_static = nullptr;
    WeaponClassSpecificInfo* m_info = nullptr;
    EntID m_target;
    float m_timeUntilFire = 0.0f;
};
