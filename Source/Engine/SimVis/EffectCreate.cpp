/*
 * Turns events on objects into display effects and sounds by three routes. Projectiles, beams,
 * muzzles and hits pick a detail variant and attach it to the object's EffectContainer, with a
 * sound at the world position except for beams. Field hits and lightning create a free effect in
 * FXManager and keep no handle to it. State effects and named fire events start or stop an event
 * on the object's EntVis. On the first two routes null and empty names are treated alike. An index
 * from bulletEffect or beamEffect belongs to the fire's own container, where the setWeaponFire
 * functions later find it through fire->getEffect().
 */
#include "Source/Engine/SimVis/EffectCreate.h"

#include <cmath>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

// An empty name counts as none.
const char* NameOrNull(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }
// The null test has to come first, since name[0] is read only when there is a string.
const char* NameOrNull(const char* name) { return name != nullptr && name[0] != '\0' ? name : nullptr; }

// The effect's variant for its distance from the camera; null without one.
const char* DetailVariant(const char* fx, const vector3& position)
{
    // With no LodFX instance the answer is null even for a valid name, so hits, beams and field
    // hits then show no effect. The position is in world space, as the distance is measured to the
    // camera.
    LodFX* lod = LodFX::Instance();
    return lod != nullptr && fx != nullptr ? lod->GetFX(fx, position) : nullptr;
}

void PlaySoundAt(const char* sound, const vector3& position)
{
    SoundManager* manager = SoundManager::i();
    // Callers may pass a NameOrNull result untested: a null name or a missing sound manager just
    // means silence.
    if (sound == nullptr || manager == nullptr)
        return;
    PatchID patch;
    patch.Load(sound);
    manager->PlayPatch(patch, position, -1, -1, false);
}

EffectContainer* ContainerOf(const Ent* ent)
{
    // The object, its visual and the visual's container can each be absent. One null answer covers
    // all three cases, so callers test only the result.
    EntVis* visual = ent != nullptr ? ent->getEntVis() : nullptr;
    return visual != nullptr ? visual->getEffectContainer() : nullptr;
}

// Normalised, or (0, 0, 1) for a vector of length 0.
vector3 UnitOrZ(const vector3& v)
{
    const float length = v.length();
    // The test avoids a division by zero: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8), while
    // (0, 0, 0) takes the fallback.
    return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
}

// M x v with M's rows dotted with v.
vector3 RowsDot(const matrix3& m, const vector3& v) { return vector3(dot(m.GetRow(0), v), dot(m.GetRow(1), v), dot(m.GetRow(2), v)); }

// Limits a state effect to one kind of object. For an object of another kind StateEffect does
// nothing, whether asked to start or to stop.
enum class Kinds { Ships, Missiles, Any };

bool KindFits(const Ent* ent, Kinds kinds)
{
    switch (kinds) {
    case Kinds::Ships:
        return ent->getEntType() == EntType::Ship;
    case Kinds::Missiles:
        return ent->getEntType() == EntType::Missile;
    default:
        return true;
    }
}

// A state effect: the given event when the visual has it, else the default; started when `on`,
// stopped otherwise.
void StateEffect(Ent* ent, const char* name, bool on, Kinds kinds, const char* defaultEvent)
{
    if (ent == nullptr || !KindFits(ent, kinds))
        return;
    EntVis* visual = ent->getEntVis();
    if (visual == nullptr)
        return;
    // Start and stop choose the event by the same rule, so a stop must pass the same name as its
    // start to reach the same event. If the visual lacks the name given to radiationEffect, for
    // example, both calls act on "Radiation". Only the given name is looked up here; the default
    // is passed on unchecked.
    const char* event = name != nullptr && visual->hasEffectEvent(name) ? name : defaultEvent;
    if (on)
        visual->startEffectEvent(event, EffectCreate::currentRenderTime());
    else
        visual->stopEffectEvent(event);
}

}  // namespace

float EffectCreate::currentRenderTime() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

// Nothing here stores the returned index on the fire. The setWeaponFire functions and the
// bullet-ended hook read it from fire->getEffect(), so the caller has to keep it there.
uint32_t EffectCreate::bulletEffect(WeaponFire* fire)
{
    const WeaponFireStatic* type = fire != nullptr ? fire->getFireStatic() : nullptr;
    if (type == nullptr)
        return 0;
    const vector3 position = fire->getPosition();
    const char* name = DetailVariant(NameOrNull(type->getFX(WeaponFireStatic::FX_Bullet)), position);
    uint32_t effect = 0;
    if (EffectContainer* container = ContainerOf(fire)) {
        effect = container->attachEffect(name, "root", 1, 1.0f, position, fire->getCoordSys());
        // The argument is a bit number, not a mask: bit 0 corresponds to ScaleByOwnDscl, whose
        // value is 1.
        if (type->getDscl(WeaponFireStatic::FX_Bullet) > 0.0f)
            container->addEffectFlag(effect, 0);  // scaled by the fire's own dscl
        if (type->getFarMode(WeaponFireStatic::FX_Bullet))
            container->setEffectFarMode(effect, true);
    }
    // Outside the container test on purpose of order: a fire without a visual still makes its
    // sound and returns 0.
    PlaySoundAt(NameOrNull(type->getSound(WeaponFireStatic::FX_Bullet)), position);
    return effect;
}

uint32_t EffectCreate::beamEffect(WeaponFire* fire, Ent*)
{
    const WeaponFireStatic* type = fire != nullptr ? fire->getFireStatic() : nullptr;
    if (type == nullptr)
        return 0;
    const vector3 position = fire->getPosition();
    // The outer NameOrNull makes an empty variant count as none too, so the test below covers both
    // forms.
    const char* name = NameOrNull(DetailVariant(NameOrNull(type->getFX(WeaponFireStatic::FX_Bullet)), position));
    EffectContainer* container = ContainerOf(fire);
    if (name == nullptr || container == nullptr)
        return 0;
    const uint32_t effect = container->attachEffect(name, "center", 1, 1.0f, position, fire->getCoordSys());
    if (effect != 0 && type->getFarMode(WeaponFireStatic::FX_Bullet))
        container->setEffectFarMode(effect, true);
    return effect;
}

void EffectCreate::fireEffect(const WeaponFireStatic* type, Ent* shooter, const vector3& position,
                              const vector3& direction)
{
    if (type == nullptr || shooter == nullptr)
        return;
    // The muzzle effect shares the path of a hit, with the shooter as the target. It is therefore
    // attached at a point relative to the shooter and moves with it instead of staying where the
    // shot was fired.
    const int32_t kind = WeaponFireStatic::FX_Fire;
    hitEffectInternal(NameOrNull(type->getFX(kind)), NameOrNull(type->getSound(kind)), 1.0f, shooter, position,
                      direction, type->getDscl(kind), type->getFarMode(kind));
}

void EffectCreate::fireEffect(WeaponFire*, float, Ent* owner, const char* event)
{
    EntVis* visual = owner != nullptr ? owner->getEntVis() : nullptr;
    // Unlike StateEffect, this has no default event to fall back on and does not ask whether the
    // visual has the name.
    if (NameOrNull(event) == nullptr || visual == nullptr)
        return;
    visual->startEffectEvent(event, currentRenderTime());
}

void EffectCreate::hitEffect(const WeaponFireStatic* type, Ent* target, float damage, const vector3& position,
                             const vector3& direction)
{
    if (type == nullptr)
        return;
    // Damage above 0 selects the hit effect, sized by the damage; 0 or less selects the
    // no-penetration effect at scale 1.
    if (damage > 0.0f) {
        const int32_t kind = WeaponFireStatic::FX_Hit;
        const float* clamp = type->getFXScaleClamp(kind);
        // Limits the scale to the range clamp[0] to clamp[1]. With limits 0.5 and 2, damage 0.2
        // gives 0.5, damage 1.3 stays 1.3 and damage 5 gives 2.
        const float scale = damage < clamp[0] ? clamp[0] : (damage < clamp[1] ? damage : clamp[1]);
        hitEffectInternal(NameOrNull(type->getFX(kind)), NameOrNull(type->getSound(kind)), scale, target, position,
                          direction, type->getDscl(kind), type->getFarMode(kind));
        return;
    }
    const int32_t kind = WeaponFireStatic::FX_NoPenetrate;
    hitEffectInternal(NameOrNull(type->getFX(kind)), NameOrNull(type->getSound(kind)), 1.0f, target, position,
                      direction, type->getDscl(kind), type->getFarMode(kind));
}

void EffectCreate::blowthroughEffect(const WeaponFire* fire, Ent* target, float, const vector3& position,
                                     const vector3& direction)
{
    const WeaponFireStatic* type = fire != nullptr ? fire->getFireStatic() : nullptr;
    if (type == nullptr)
        return;
    // The scale is fixed at 1, as the damage argument plays no part. A null target still gets the
    // sound, because hitEffectInternal needs the target only for the effect.
    const int32_t kind = WeaponFireStatic::FX_BlowThrough;
    hitEffectInternal(NameOrNull(type->getFX(kind)), NameOrNull(type->getSound(kind)), 1.0f, target, position,
                      direction, type->getDscl(kind), type->getFarMode(kind));
}

// Position and direction come in world space and are converted to the target's frame, because a
// "relative" attachment is placed from the object's own axes. The effect needs a name, a target, a
// variant and a container; the sound depends on none of these but its own name.
void EffectCreate::hitEffectInternal(const char* effect, const char* sound, float scale, Ent* target,
                                     const vector3& position, const vector3& direction, float dscl, bool farView)
{
    effect = NameOrNull(effect);
    sound = NameOrNull(sound);
    if (effect != nullptr && target != nullptr) {
        const matrix3 frame = target->getCoordSys();
        // Dotting with the rows of the frame expresses the world direction along the target's
        // axes. UnitOrZ gives a usable normal even for a zero direction.
        const vector3 normal = UnitOrZ(RowsDot(frame, direction));
        vector3 p;
        vector3 q;
        mathlibMakePerpendicularVectors(normal, p, q);
        matrix3 orientation;
        // The effect's third axis follows the direction; the two perpendicular vectors fill the
        // other rows.
        orientation.PutVector3InRow(0, q);
        orientation.PutVector3InRow(1, p);
        orientation.PutVector3InRow(2, normal);
        // The target's position is subtracted before the rotation. With an identity frame, a
        // target at (10, 0, 0) and a hit at (12, 1, 0), the local point is (2, 1, 0).
        const vector3 local = RowsDot(frame, position - target->getPosition());
        // The variant is chosen with the world position, not the local one, since the camera
        // distance would otherwise be wrong.
        const char* name = DetailVariant(effect, position);
        EffectContainer* container = ContainerOf(target);
        if (name != nullptr && container != nullptr) {
            // The scale grows with dscl: a scale of 2 and a dscl of 0.5 give (1 + 0.5) x 2 = 3.
            const uint32_t index =
                container->attachEffect(name, "relative", 1, (1.0f + dscl) * scale, local, orientation);
            if (index != 0) {
                if (dscl > 0.0f) {
                    container->setEffectDscl(index, dscl);
                    // Bit 2 corresponds to ScaleByDepth, whose value is 4. The dscl is stored as
                    // well because that scaling uses it.
                    container->addEffectFlag(index, 2);  // scaled by its dscl times the depth
                }
                if (farView)
                    container->setEffectFarMode(index, true);
            }
        }
    }
    PlaySoundAt(sound, position);
}

void EffectCreate::defenseFieldHitEffect(const char* effect, const vector3& position, const vector3& direction)
{
    const char* name = NameOrNull(DetailVariant(NameOrNull(effect), position));
    if (name == nullptr)
        return;
    CullFX* cull = CullFX::Instance();
    // Culling is optional: without a CullFX instance the effect is created regardless of where it
    // is.
    if (cull != nullptr && !cull->Test(name, position, 1.0f))
        return;
    FXManager* fx = FXManager::Instance();
    // The handle is dropped on return, so nothing here can move or end the effect later.
    const FXManager::Handle handle = fx->ObjectCreate(name, nullptr, 2);
    matrix3 orientation;
    physCreateCoordSysFromHeading(orientation, direction);
    fx->ObjectSetTransform(handle, EffectFrame(orientation, position));
    fx->ObjectSetScale(handle, 1.0f);
}

// Needs an existing FXManager; the lightning hook checks for one before calling.
void EffectCreate::lightningEffect(const vector3& from, const vector3& to, const char* effect)
{
    if (NameOrNull(effect) == nullptr)
        return;
    FXManager* fx = FXManager::Instance();
    const FXManager::Handle handle = fx->ObjectCreate(effect, nullptr, 2);
    const vector3 span = to - from;
    float length = span.length();
    vector3 d;
    if (length > 0.0f) {
        d = span / length;
    } else {
        // When both ends coincide there is no direction to derive, so the effect points along +Y
        // with length 1.
        d = vector3(0.0f, 1.0f, 0.0f);
        length = 1.0f;
    }
    fx->ObjectSetTransform(handle, EffectFrame(pointingAlong(d), from));
    fx->ObjectSetLength(handle, length);
}

// Builds three perpendicular rows by crossing an up hint with d, then d with the result. For d =
// (0, 0, 1) this gives the identity. The input must already be of unit length, as it is copied to
// row 2 unchanged.
matrix3 EffectCreate::pointingAlong(const vector3& d)
{
    // Straight up, the usual up hint is the direction itself: tilt it a little.
    const bool straightUp = d.x == 0.0f && d.y == 1.0f && d.z == 0.0f;
    const vector3 up = straightUp ? vector3(0.0f, 0.9928768f, 0.11914522f) : vector3(0.0f, 1.0f, 0.0f);
    // Straight up, the tilted hint gives x = (-1, 0, 0) and y = (0, 0, 1). Straight down, the
    // cross product is zero and UnitOrZ supplies (0, 0, 1), which is still perpendicular to d.
    const vector3 x = UnitOrZ(cross(up, d));
    const vector3 y = UnitOrZ(cross(d, x));
    matrix3 orientation;
    orientation.PutVector3InRow(0, x);
    orientation.PutVector3InRow(1, y);
    orientation.PutVector3InRow(2, d);
    return orientation;
}

void EffectCreate::radiationEffect(Ent* ent, const char* name, bool on) { StateEffect(ent, name, on, Kinds::Ships, "Radiation"); }

void EffectCreate::chargedDustCloudEffect(Ent* ent, const char* name, bool on)
{
    StateEffect(ent, name, on, Kinds::Ships, "ChargedDustCloud");
}

void EffectCreate::fullResourcesEffect(Ent* ent, const char* name, bool on)
{
    StateEffect(ent, name, on, Kinds::Ships, "ResourcingFull");
}

void EffectCreate::cloakGenEffect(Ent* ent, const char* name, bool on) { StateEffect(ent, name, on, Kinds::Ships, "Cloaking"); }

void EffectCreate::boardingEffect(Ent* ent, const char* name, bool on) { StateEffect(ent, name, on, Kinds::Any, "Boarding"); }

void EffectCreate::latchStartEffect(Ent* ent, const char* name) { StateEffect(ent, name, true, Kinds::Ships, "LatchStart"); }

void EffectCreate::latchEndEffect(Ent* ent, const char* name) { StateEffect(ent, name, true, Kinds::Ships, "LatchEnd"); }

void EffectCreate::missileTrailEffect(Ent* ent, const char* name)
{
    StateEffect(ent, name, true, Kinds::Missiles, "MissileTrail");
}

void EffectCreate::clusterMissileEffect(Ent* ent, const char* name)
{
    StateEffect(ent, name, true, Kinds::Missiles, "ClusterMissile");
}

void EffectCreate::deathEffect(Ent* ent, const char* name) { StateEffect(ent, name, true, Kinds::Any, "Death"); }

namespace {

// The weapon fire's effect, when the effect manager exists and the fire's visual has a container.
template <class Setter>
void SetOnWeaponFireEffect(WeaponFire* fire, const Setter& set)
{
    // A null fire yields a null container, so fire->getEffect() is reached only with a real fire.
    EffectContainer* container = ContainerOf(fire);
    if (FXManager::Instance() != nullptr && container != nullptr)
        set(*container, fire->getEffect());
}

}  // namespace

void EffectCreate::setWeaponFireLength(WeaponFire* fire, float length)
{
    SetOnWeaponFireEffect(fire, [length](EffectContainer& c, uint32_t effect) { c.setEffectLength(effect, length); });
}

void EffectCreate::setWeaponFireScale(WeaponFire* fire, float scale)
{
    SetOnWeaponFireEffect(fire, [scale](EffectContainer& c, uint32_t effect) { c.setEffectScale(effect, scale); });
}

void EffectCreate::setWeaponFireFadeT(WeaponFire* fire, float fadeT)
{
    SetOnWeaponFireEffect(fire, [fadeT](EffectContainer& c, uint32_t effect) { c.setEffectFadeT(effect, fadeT); });
}
