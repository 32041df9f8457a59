// A legacy subsystem: a module (a gun, sensors, a production bay) fitted to one of a ship's
// hardpoints. An object of the universe of its own, with its mesh, health and weapons, placed at
// its hardpoint every tick. It passes damage beyond its health on to its ship, publishes its own
// damage news, and deploys and recycles through its "Deploy" and "Recycle" animations; its
// hardpoint's health type says what 0 health does to it: nothing, a spell of inactivity, or its
// end. It keeps the slots of the legacy mesh object and adds none.
//
// Made for a hardpoint (HardPoint::addSubSystem) and owned by it: the hardpoint runs its update
// and deletes it once the update answers true. Drawn by its ship's mesh pass (SubSystemRender.cpp,
// the view's). Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

class AnimatorGun;
class HardPoint;
struct OrderFeedbackValue;
class Ship;
class Weapon;
struct WeaponTargetInfo;

// "WEAPON" 1, "SYSTEM" 2 (any case); anything else is reported as fatal ("Unknown Subsystem type
// '%s' on ship/subsystem '%s'", the text and the owning name) and gives 0.
int32_t getSubSystemTypeFromString(const char* value, const char* recordName);

class SubSystem : public EntWithMesh {
public:
    enum SubSystemState : int32_t {
        SS_None = 0,
        SS_Deploying = 1,
        SS_Recycling = 2,
        SS_Active = 3,
        // Damaged on a damageable hardpoint, waiting to come back.
        SS_Inactive = 4,
        // To be removed by its hardpoint.
        SS_Dead = 5,
    };

    // No hardpoint yet and invincible until it sits on one; its type's weapons; the owner is told
    // it is active.
    SubSystem(const char* name, bool saveable, Player* owner);
    explicit SubSystem(SaveGameData* data);
    ~SubSystem() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The mesh object's, the fog variable again and the weapons bound to their types again.
    void postRestore() override;
    const char* saveToken() const override { return "SubSystem"; }
    bool isDeterministic() const override { return true; }

    // Its ship's, once it sits on one.
    Visibility& getVisibility() override;
    // The tick (a dead subsystem, reactivation, what 0 health does, placement at the hardpoint and
    // the mesh object's update): true when its hardpoint is to delete it, the opposite sense of a
    // ship's update.
    bool update(float dt) override;
    void reloadStats() override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;
    // The ship's health multiplier times the type's maxhealth.
    float getMaxHealth() const override;
    // Ent's rule (a subsystem never dies by it), then the excess below 0 to the ship and the news.
    float takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason) override;
    using Ent::takeDamage;
    // The centre of the model's box and the subsystem's up vector.
    void getTargetOnEnt(const vector3& from, vector3& point, vector3& normal, float spread) const override;
    void setPlayerOwner(Player* owner) override;
    void animationFinished(AnimatorMad* animator, int32_t event) override;
    // What animationFinished does for the animation of that name: "Deploy" makes it active,
    // "Recycle" dead (any case); other names nothing.
    void animationNamedFinished(const char* name);

    // The state machine: deploying without a "Deploy" animation is active at once, recycling
    // without a "Recycle" one dead; leaving an active or recycling state for 4 or 5 tells the owner
    // it is no longer active. Nothing when the state is the current one.
    void SetState(SubSystemState state);
    SubSystemState getState() const { return m_state; }
    void Deploy() { SetState(SS_Deploying); }
    // Refunds part of its cost to its owner (nothing a second time, nor once dead); then recycles
    // (with the animation when there is one), or, instantly, is removed from its hardpoint at once.
    void Retire(bool instantly);
    // The ship takes the type's collateral damage; then dead.
    void BlowUp();

    // Sits on the hardpoint: full health, placed there, invincible only on an indestructible one.
    void setHardPoint(HardPoint* hardPoint);
    // A loaded subsystem is told its hardpoint again (nothing else changes).
    void setHardPointAfterRestore(HardPoint* hardPoint) { m_hardPoint = hardPoint; }
    HardPoint* getHardPoint() const { return m_hardPoint; }
    // The ship of its hardpoint, or null.
    Ship* getShip() const;
    const SubSystemStatic* getSubSystemStatic() const;
    // The health type of its hardpoint (indestructible without one or its static).
    int32_t getHealthType() const;
    // 1 without a hardpoint or on an indestructible or ship hardpoint, else the health fraction.
    float getActivity() const;
    // The type's multipliers and abilities, for the ship it sits on, from the hardpoint, at its
    // activity (the tick's modifier step).
    void applyMultipliersAndAbilities();
    uint32_t getStaticInfoId() const { return m_staticInfoId; }
    float getCurrentInactiveTime() const { return m_currentInactiveTime; }

    // Weapons.
    void setupWeapons();
    const std::vector<Weapon*>& getWeapons() const { return m_weapons; }
    const std::vector<std::unique_ptr<AnimatorGun>>& getGunAnimators() const { return m_gunAnimators; }
    Weapon* getWeaponWithID(int32_t id) const;
    // The ship's accuracy multiplier (1 without a ship).
    float getWeaponAccuracy() const;
    // Over the enabled weapons whose activation meets the ship's: the smallest range (the largest
    // float without any) and the largest (0 without any).
    float getMinActiveWeaponRange() const;
    float getMaxActiveWeaponRange() const;
    // The sum of its weapons' damage a second, enabled or not.
    float getPerSecondDamageRating() const;
    int32_t getWeaponActivation() const;
    // The step of its weapons (whether one fired), and their lock on the ship's target.
    bool weaponUpdate(float dt);
    void fireWeaponsAtTarget(const WeaponTargetInfo& aim, const std::vector<Ent*>& enemies);

    // Drawing (the ship's mesh pass; the view's, SubSystemRender.cpp): the mesh placed at its
    // hardpoint within the ship's transform, when its type is visible; its lights advance.
    void render(const Camera* camera, const matrix4& shipTransform, MeshRenderProxy& proxy, uint32_t lod,
                float meshAlpha, float detailAlpha, const vector4& colour, int32_t flags);
    using EntWithMesh::render;

    // The interface's marks (the view's, SubSystemOverlay.cpp): the overlay with the template of the
    // ship owner's relation to the current player, or the picking frame while band-boxed; nothing
    // while flagged out of view. The mouse coming onto it plays the tuned interface sound.
    void displayATI(const OrderFeedbackValue* value, uint32_t flags);
    void displaySelecting();
    void onMouseEnter();
    // The interface's highlight of it (selected or under the mouse): its render model's additive
    // colour is its highlight colour with that alpha, on until switched off (nothing without a
    // visual).
    void setInterfaceHighlight(bool on, float alpha);
    // The same switched off for the object of that id (which may have gone meanwhile).
    static void endInterfaceHighlight(uint32_t id);

private:
    void publishEvent(int32_t kind);
    // The news of a hit that left it health, `before` being the health before: the first hit on an
    // undamaged subsystem (0), or one that takes it below the damaged share (1).
    void publishHitNews(float before);
    void tellOwner(bool active);
    // The end of its making: its type's id and weapons, the owner told, invincible until it sits on
    // a hardpoint.
    void startOnType(const char* name);
    // A recycle without a "Recycle" animation ends as a dead one does.
    void endWithoutRecycleAnimation();
    // After a load: a deploying or recycling subsystem plays its animation again, or ends the state.
    void resumeAnimatedState();
    // While inactive, the time counts; past the type's inactive time it is active again at the
    // type's share of its maximum health, with the news. True when it came back.
    bool returnFromInactivity(float dt);
    // Active at 0 health: blown up on a destroyable hardpoint (true), inactive on a damageable one.
    bool endActiveAtNoHealth(int32_t healthType);
    // Placed at its hardpoint's world position and orientation.
    void placeAtHardPoint();
    // Its weapons from its type's mounts (this edition's way, SubSystem_weapons.cpp).
    void mountWeapons(const SubSystemStatic& type);
    void cleanUpWeapons();
    // Each weapon bound to its type again after a load (the ship's way).
    void bindWeaponsAfterRestore();
    // Cache variable 0 of its mesh instance as "$fogColour" (the view's, SubSystemRender.cpp).
    void initFogVariable();

    HardPoint* m_hardPoint = nullptr;
    SubSystemState m_state = SS_None;
    float m_currentInactiveTime = 0.0f;
    std::vector<Weapon*> m_weapons;
    // One per gun binding of the type, made with the weapons (again after a load); not saved.
    std::vector<std::unique_ptr<AnimatorGun>> m_gunAnimators;
    ModifierTargetCache m_modifierTargets;
    uint32_t m_staticInfoId = 0;
    friend struct SubSystemSaveAccess;
};
