// The effects of events: a weapon firing (muzzle, projectile or beam effect and their sounds), a
// hit, a shot that does not penetrate or passes through, a field being hit, lightning, and the
// effects that mark an object's state. Each picks the effect's detail variant for its distance
// from the camera and attaches it to the object's visual or makes a free effect; sounds go to the
// sound manager. Nothing here changes the simulation. Game thread only, inside the step.
#pragma once

#include <cstdint>

class Ent;
class WeaponFire;
class WeaponFireStatic;
class vector3;
class matrix3;

class EffectCreate {
public:
    // Each returns the effect's index in the object's effect container, 0 for none.
    static uint32_t bulletEffect(WeaponFire* fire);
    // The object is not used.
    static uint32_t beamEffect(WeaponFire* fire, Ent* object);
    // The muzzle effect on the shooter, pointing along the firing direction.
    static void fireEffect(const WeaponFireStatic* type, Ent* shooter, const vector3& position, const vector3& direction);
    // The named effect event on the owner's visual. The weapon fire and the float are not used.
    static void fireEffect(WeaponFire* fire, float, Ent* owner, const char* event);
    static void hitEffect(const WeaponFireStatic* type, Ent* target, float damage, const vector3& position,
                          const vector3& direction);
    // The float is not used.
    static void blowthroughEffect(const WeaponFire* fire, Ent* target, float, const vector3& position,
                                  const vector3& direction);
    static void hitEffectInternal(const char* effect, const char* sound, float scale, Ent* target,
                                  const vector3& position, const vector3& direction, float dscl, bool farView);
    static void defenseFieldHitEffect(const char* effect, const vector3& position, const vector3& direction);
    static void lightningEffect(const vector3& from, const vector3& to, const char* effect);
    // The orientation whose third row is the unit direction (the frame of a lightning or a tendril).
    static matrix3 pointingAlong(const vector3& unitDirection);

    // State effects: the given event when the visual has one of that name, else the default; only
    // on the kinds of object each names.
    static void radiationEffect(Ent* ent, const char* name, bool on);          // ships
    static void chargedDustCloudEffect(Ent* ent, const char* name, bool on);   // ships
    static void fullResourcesEffect(Ent* ent, const char* name, bool on);      // ships
    static void cloakGenEffect(Ent* ent, const char* name, bool on);           // ships
    static void boardingEffect(Ent* ent, const char* name, bool on);           // any object
    static void latchStartEffect(Ent* ent, const char* name);                  // ships
    static void latchEndEffect(Ent* ent, const char* name);                    // ships
    static void missileTrailEffect(Ent* ent, const char* name);                // missiles
    static void clusterMissileEffect(Ent* ent, const char* name);              // missiles
    static void deathEffect(Ent* ent, const char* name);                       // any object

    static void setWeaponFireLength(WeaponFire* fire, float length);
    static void setWeaponFireScale(WeaponFire* fire, float scale);
    static void setWeaponFireFadeT(WeaponFire* fire, float fadeT);

    // The render time effect events start at: the interpolator's old time plus its render time.
    static float currentRenderTime();
};
