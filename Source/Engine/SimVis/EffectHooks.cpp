/*
 * Connects the simulation's effect hooks to the display side. installEffectHooks fills the
 * SimHooks::Effects table, partly with EffectCreate functions directly and partly with local
 * wrappers that add null checks or bookkeeping. Environment effects are not attached to an
 * object's container: they are kept in a map from number to FXManager handle, and the simulation
 * holds only the number. KeepEnvironmentEffect issues that number, and EnvironmentFade and
 * EnvironmentEnd take it back.
 */
#include "Source/Engine/SimVis/EffectHooks.h"

#include <map>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "Source/Render/FxGL/FXManager.h"

namespace {

// A bullet struck: its travelling effect goes with it (the bullet dies in this tick).
void BulletEnded(WeaponFire* fire, float)
{
    EntVis* visual = fire != nullptr ? fire->getEntVis() : nullptr;
    EffectContainer* container = visual != nullptr ? visual->getEffectContainer() : nullptr;
    // A null container also covers a null fire, so fire->getEffect() is read only when the fire
    // exists.
    if (container == nullptr || fire->getEffect() == 0)
        return;
    container->deleteEffect(fire->getEffect());
    // The container reuses freed records, so an index left on the fire could later name a
    // different effect.
    fire->setEffect(0);
}

// An effect the data names: its type and its distance table, ahead of use.
void PrecacheEffect(const char* name)
{
    FXManager::TypePrecache(name);
    if (LodFX* lod = LodFX::Instance())
        lod->Precache(name);
}

void EffectEventStarted(EntWithMesh* ent, const char* name, float time)
{
    // The object must not be null; one without a visual is ignored. The start time is the
    // caller's, not EffectCreate::currentRenderTime().
    if (EntVis* visual = ent->getEntVis())
        visual->startEffectEvent(name, time);
}

void EffectEventStopped(EntWithMesh* ent, const char* name)
{
    if (EntVis* visual = ent->getEntVis())
        visual->stopEffectEvent(name);
}

// The environment's own effects (dust clouds, nebulae and their tendrils) by the numbers the
// simulation keeps: 1 upwards, 0 for none. The numbers are the view's; the simulation only hands
// them back.
std::map<uint32_t, FXManager::Handle>& EnvironmentEffects()
{
    // Created on first use and shared by the functions below. An entry stays until EnvironmentEnd
    // removes it, even if its effect has finished by then.
    static std::map<uint32_t, FXManager::Handle> effects;
    return effects;
}

uint32_t KeepEnvironmentEffect(const FXManager::Handle& handle)
{
    static uint32_t last = 0;
    // A failed creation uses up no number, and its 0 is never a key in the map.
    if (!handle.isValid())
        return 0;
    // Skips 0 when the counter overflows: after 4294967295 the next number is 1.
    if (++last == 0)
        ++last;
    EnvironmentEffects()[last] = handle;
    return last;
}

// An effect of that name in far mode or not, placed, visible, at scale 1 and that rate; invalid
// when the type does not exist or there is no effect manager.
FXManager::Handle PlaceEffect(const char* name, bool farMode, const matrix3& orientation, const vector3& at,
                              float scale, float rate)
{
    FXManager* fx = FXManager::Instance();
    // The manager and the name are checked here, so callers can treat a valid handle as proof that
    // the manager exists.
    if (fx == nullptr || name == nullptr || name[0] == '\0')
        return FXManager::InvalidHandle;
    const FXManager::Handle handle = farMode ? fx->ObjectCreateFarMode(name, nullptr, 2) : fx->ObjectCreate(name, nullptr, 2);
    if (!handle.isValid())
        return handle;
    fx->ObjectSetTransform(handle, EffectFrame(orientation, at));
    fx->ObjectSetScale(handle, scale);
    fx->ObjectSetVisible(handle, true);
    fx->ObjectSetRate(handle, rate);
    return handle;
}

uint32_t EnvironmentEffect(Ent* ent, const char* name, float rate, float advance)
{
    if (ent == nullptr)
        return 0;
    // The object's frame and position are read once, at creation; no link is kept, so the effect
    // does not follow the object afterwards.
    const FXManager::Handle handle = PlaceEffect(name, true, ent->getCoordSys(), ent->getPosition(), 1.0f, rate);
    // Starts the effect part-way through its life when advance is above 0. The manager needs no
    // null test, since a valid handle came from it.
    if (handle.isValid() && advance > 0.0f)
        FXManager::Instance()->ObjectAdvanceTime(handle, advance);
    return KeepEnvironmentEffect(handle);
}

void EnvironmentFade(uint32_t id, float fade)
{
    // Number 0 and numbers already ended are not in the map, so fading them does nothing.
    const auto found = EnvironmentEffects().find(id);
    if (FXManager* fx = FXManager::Instance(); fx != nullptr && found != EnvironmentEffects().end())
        fx->ObjectSetFadeT(found->second, fade);
}

void EnvironmentEnd(uint32_t id)
{
    const auto found = EnvironmentEffects().find(id);
    if (found == EnvironmentEffects().end())
        return;
    // The effect is destroyed before the entry is erased, as the entry holds its handle. Without a
    // manager the entry is still removed.
    if (FXManager* fx = FXManager::Instance())
        fx->ObjectDestroy(found->second);
    EnvironmentEffects().erase(found);
}

void Lightning(const char* name, const vector3& from, const vector3& to)
{
    // EffectCreate::lightningEffect uses the manager directly, so its existence is checked here.
    if (FXManager::Instance() != nullptr)
        EffectCreate::lightningEffect(from, to, name);
}

// The tendril from one nebula towards the next, in far mode, and its link effect stretched to the
// distance, not in far mode.
void Tendril(Ent* from, Ent* to, const char* effect, const char* link, float scale, float length, float rate,
             uint32_t* handles)
{
    // The caller supplies room for two numbers. Both are cleared first, so an early return or a
    // failed effect leaves 0 in its place.
    handles[0] = handles[1] = 0;
    if (from == nullptr || to == nullptr)
        return;
    const vector3 span = to->getPosition() - from->getPosition();
    const float distance = span.length();
    // The distance serves only to make the direction a unit vector; two objects at the same point
    // use +Z to avoid dividing by zero.
    const matrix3 orientation =
        EffectCreate::pointingAlong(distance > 0.0f ? span / distance : vector3(0.0f, 0.0f, 1.0f));
    handles[0] = KeepEnvironmentEffect(PlaceEffect(effect, true, orientation, from->getPosition(), scale, rate));
    const FXManager::Handle linked = PlaceEffect(link, false, orientation, from->getPosition(), scale, rate);
    // The length set on the link is the caller's argument, independent of the distance measured
    // above.
    if (linked.isValid())
        FXManager::Instance()->ObjectSetLength(linked, length);
    // The two effects get separate numbers and succeed or fail separately, so each has to be ended
    // with its own EnvironmentEnd call.
    handles[1] = KeepEnvironmentEffect(linked);
}

}  // namespace

// Sets the table's pointers and creates no effect itself. Functions assigned directly must match
// the hook's parameters, which is why some EffectCreate functions take arguments they ignore.
void installEffectHooks()
{
    SimHooks::Effects& hooks = SimHooks::effects();
    hooks.death = &EffectCreate::deathEffect;
    hooks.missileTrail = &EffectCreate::missileTrailEffect;
    hooks.latchStart = &EffectCreate::latchStartEffect;
    hooks.latchEnd = &EffectCreate::latchEndEffect;
    hooks.bullet = &EffectCreate::bulletEffect;
    hooks.bulletEnded = &BulletEnded;
    hooks.beam = &EffectCreate::beamEffect;
    hooks.fireLength = &EffectCreate::setWeaponFireLength;
    hooks.fireFadeT = &EffectCreate::setWeaponFireFadeT;
    hooks.fireScale = &EffectCreate::setWeaponFireScale;
    // fireEffect has two overloads, and the casts select which one each hook gets: this one places
    // a muzzle effect, the next starts a named event.
    hooks.muzzle = static_cast<void (*)(const WeaponFireStatic*, Ent*, const vector3&, const vector3&)>(
        &EffectCreate::fireEffect);
    hooks.fireEvent = static_cast<void (*)(WeaponFire*, float, Ent*, const char*)>(&EffectCreate::fireEffect);
    hooks.hit = &EffectCreate::hitEffect;
    hooks.blowthrough = &EffectCreate::blowthroughEffect;
    hooks.defenseFieldHit = &EffectCreate::defenseFieldHitEffect;
    hooks.cloakGen = &EffectCreate::cloakGenEffect;
    hooks.boarding = &EffectCreate::boardingEffect;
    hooks.clusterMissile = &EffectCreate::clusterMissileEffect;
    hooks.eventStarted = &EffectEventStarted;
    hooks.eventStopped = &EffectEventStopped;
    hooks.precache = &PrecacheEffect;
    hooks.setWind = &FXDynamicsNewton::SetWind;
    hooks.environment = &EnvironmentEffect;
    hooks.environmentFade = &EnvironmentFade;
    hooks.environmentEnd = &EnvironmentEnd;
    hooks.lightning = &Lightning;
    hooks.tendril = &Tendril;
    // The manager is looked up at each call, so the hook can be installed before the manager
    // exists; a priority given before then is dropped.
    hooks.setMaxLightPriority = [](int priority) {
        if (FXManager* fx = FXManager::Instance())
            fx->SetMaxLightPriority(priority);
    };
}
