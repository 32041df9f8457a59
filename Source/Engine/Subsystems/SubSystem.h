// A subsystem: a module fitted to one of a ship's hardpoints (production, sensors, a gun turret, a
// hidden carrier of abilities). A simulation object of its own with its mesh, health, weapons and
// modifiers, placed at its hardpoint and passing damage and effects to its ship.
//
// Made only by the factory (which deploys it and files it awake) and owned by its hardpoint, which
// runs its update and removes it when the update reports true. Game thread only.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"

class AnimatorGun;
class HardPoint;
class Selection;
class Ship;
class SubSystemStatic;
class Weapon;
class WeaponFire;
struct OrderFeedbackValue;
struct WeaponTargetInfo;

class SubSystem : public EntWithMesh {
public:
    enum SubSystemState : int32_t { SS_NotStarted = 0, SS_Deploying = 1, SS_Recycling = 2, SS_Active = 3, SS_Inactive = 4, SS_Dead = 5 };

    SubSystem(const char* typeName, bool saveable, Player* owner);
    explicit SubSystem(SaveGameData* data);
    ~SubSystem() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "SubSystem"; }
    bool isDeterministic() const override { return true; }

    Visibility& getVisibility() override;
    Ent* getDamageAlias() override;
    // The tick: reactivation, blowing up or going inactive at 0 health, placement at the hardpoint
    // and the mesh object's update; true when the hardpoint is to remove it.
    bool update(float dt) override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;
    float getMaxHealth() const override;
    float takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason,
                     bool useDamageLog) override;
    using Ent::takeDamage;
    // Repair beyond the subsystem's own health heals its ship; damage beyond it hurts the ship.
    void overflowHealth(float amount) override;
    void setPlayerOwner(Player* owner) override;
    void animationFinished(AnimatorMad* animator, AnimatorMad::CallbackEvent event) override;
    // What the end of the animation of that name does: "Deploy" makes it active, "Recycle" dead
    // (any case); other names nothing.
    void animationNamedFinished(const char* name);
    int UpdateShipInfoRecords(ShipUIInfoList* list) override;

    void setHardPoint(HardPoint* hardPoint);
    // A loaded subsystem is told its hardpoint again (nothing else changes).
    void setHardPointAfterRestore(HardPoint* hardPoint) { m_hardPoint = hardPoint; }
    HardPoint* getHardPoint() const { return m_hardPoint; }
    // The ship of its hardpoint, or null.
    Ship* getShip() const;
    const SubSystemStatic* getSubSystemStatic() const;
    // The health type of its hardpoint (indestructible without one or its static).
    int32_t getHealthType() const;
    void Deploy() { SetState(SS_Deploying); }
    void SetState(SubSystemState state);
    SubSystemState getState() const { return m_state; }
    // Refunds part of its cost to its owner; then recycles (with the animation when there is one),
    // or, instantly, is removed from its hardpoint at once.
    void Retire(bool instantly);
    void BlowUp();
    // 1 without a hardpoint or on an indestructible or ship hardpoint, else the health fraction.
    float getActivity() const;
    void applyMultipliersAndAbilities();
    uint32_t getStaticInfoId() const { return m_staticInfoId; }
    bool shouldExplode() const { return m_shouldExplode; }
    float getCurrentInactiveTime() const { return m_currentInactiveTime; }

    // Weapons.
    void setupWeapons();
    void cleanUpWeapons();
    const std::vector<Weapon*>& getWeapons() const { return m_weapons; }
    Weapon* getWeaponWithID(int32_t id) const;
    Weapon* getWeaponWithName(const char* name) const;
    void setEnableDisableWeapon(const char* name, bool enable);
    Weapon* getSpecialAttackWeapon() const;
    float getMinActiveWeaponRange(bool healingOnly, uint32_t stance) const;
    float getMaxActiveWeaponRange(bool healingOnly, uint32_t stance) const;
    int32_t getNumberOfWeaponsWithActivation(int32_t activation) const;
    int32_t getWeaponActivation() const;
    float getWeaponAccuracy() const;
    void fireWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection);
    void fireHealingWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection);
    void fireDroppables(const vector3& position, std::list<Ent*>& created);
    void flushWeaponTargets();
    bool weaponUpdate(float dt);
    float getPerSecondDamageRating() const;

    // Presentation (draw pass and interface; the view's, SubSystemRender.cpp). Draws the joint
    // hierarchy at the hardpoint, placed within `parent` (the ship's root transform); nothing for a
    // hidden subsystem, one without a hardpoint or of a type that is not drawn.
    using EntWithMesh::render;
    void render(const matrix4& parent, MeshRenderProxy& proxy, uint32_t lod, int flags);
    // The overlay marker in the friendly, allied or enemy template by the ship owner's relation
    // to the current player; nothing while flagged out of view. Selecting adds the picking frame.
    void displayATI(const OrderFeedbackValue* feedback, uint32_t flags);
    void displaySelecting();
    void onMouseEnter();

private:
    void defaultSettings();
    void publishEvent(int32_t value);
    // The news of a hit that left it health, `before` being the health before: the first hit on an
    // undamaged subsystem (0), or one that takes it below the damaged share (1).
    void publishHitNews(float before);
    void tellOwner(bool active);
    // The end of its making: its type's id and weapons, the owner told, invincible until it sits on
    // a hardpoint.
    void startOnType(const char* name);
    // A recycle without a "Recycle" animation: dead, and taken off its hardpoint at once.
    void endWithoutRecycleAnimation();
    // While inactive, the time counts; past the type's inactive time it is active again at the
    // type's share of its maximum health, with the news. True when it came back.
    bool returnFromInactivity(float dt);
    // Active at 0 health: blown up on a destroyable hardpoint (true), inactive on a damageable one.
    bool endActiveAtNoHealth(int32_t healthType);
    // Placed at its hardpoint's world position and orientation.
    void placeAtHardPoint();
    // Its weapons from its type's mounts (this edition's way, SubSystem_weapons.cpp).
    void mountWeapons(const SubSystemStatic& type);
    bool isCodeRed() const;

    HardPoint* m_hardPoint = nullptr;
    SubSystemState m_state = SS_NotStarted;
    float m_currentInactiveTime = 0.0f;
    bool m_shouldExplode = false;
    std::vector<Weapon*> m_weapons;
    std::vector<std::unique_ptr<AnimatorGun>> m_gunAnimators;
    ModifierTargetCache m_modifierTargets;
    uint32_t m_staticInfoId = 0;
    bool m_runDeathEffects = true;
    friend struct SubSystemSaveAccess;
};
