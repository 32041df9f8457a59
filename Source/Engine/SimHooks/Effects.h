// What the simulation tells the effects: the effects it starts (deaths, projectiles, beams, hits,
// state effects, the environment's own) and the effect types its data names; and what its mesh
// objects' drawing asks their visuals (their alpha). Installed by the
// visuals and effects (qv_rendermodels: installEffectHooks, Source/Engine/SimVis/EffectHooks.h).
// The rules of these tables are in README.md here.
#pragma once

#include <cstdint>

class Ent;
class EntWithMesh;
class WeaponFire;
class WeaponFireStatic;
class vector3;

namespace SimHooks {

// Every member starts as its neutral form: nothing happens, and a question gets the answer of a
// game with no view, so a caller calls a member without testing it.
struct Effects {
    // The object's effect event of that name (its death event for none), a missile's trail,
    // the latch and unlatch effects.
    void (*death)(Ent* ent, const char* name) = [](Ent*, const char*) {};
    void (*missileTrail)(Ent* ent, const char* name) = [](Ent*, const char*) {};
    void (*latchStart)(Ent* ent, const char* name) = [](Ent*, const char*) {};
    void (*latchEnd)(Ent* ent, const char* name) = [](Ent*, const char*) {};
    // A ship's jump effect: its hyperspace window across x and y with the lead along its length,
    // the visual and audio effects of those names, started hidden (its visual shows it); and its
    // end.
    void (*hyperspaceStart)(Ent* ship, float x, float y, float lead, const char* visual, const char* audio) =
        [](Ent*, float, float, float, const char*, const char*) {};
    void (*hyperspaceStop)(Ent* ship) = [](Ent*) {};
    // A new projectile's drawn effect: its index in the fire's effect container (0: none),
    // which the fire keeps for the effects' later calls.
    uint32_t (*bullet)(WeaponFire* fire) = [](WeaponFire*) -> uint32_t { return 0; };
    // A bullet struck: its travelling effect ends at that fraction of the tick.
    void (*bulletEnded)(WeaponFire* fire, float fraction) = [](WeaponFire*, float) {};
    // A beam's drawn effect, made once it deals damage (its index as for `bullet`); its
    // length and fade, and a sphere burst's scale, follow the fire.
    uint32_t (*beam)(WeaponFire* fire, Ent* owner) = [](WeaponFire*, Ent*) -> uint32_t { return 0; };
    void (*fireLength)(WeaponFire* fire, float length) = [](WeaponFire*, float) {};
    void (*fireFadeT)(WeaponFire* fire, float fadeT) = [](WeaponFire*, float) {};
    void (*fireScale)(WeaponFire* fire, float scale) = [](WeaponFire*, float) {};
    // A shot leaves a gun: the fire type's muzzle effect on the shooter along the firing
    // direction (no type: none), and the gun's fire event on the shooter's visual.
    void (*muzzle)(const WeaponFireStatic* type, Ent* shooter, const vector3& position, const vector3& direction) =
        [](const WeaponFireStatic*, Ent*, const vector3&, const vector3&) {};
    void (*fireEvent)(WeaponFire* fire, float scale, Ent* owner, const char* event) =
        [](WeaponFire*, float, Ent*, const char*) {};
    // A shot struck an object with that damage (0 or less: it did not penetrate), or passed
    // through it; a defense field was struck at a point, facing along the direction.
    void (*hit)(const WeaponFireStatic* type, Ent* target, float damage, const vector3& position,
                const vector3& direction) = [](const WeaponFireStatic*, Ent*, float, const vector3&, const vector3&) {};
    void (*blowthrough)(const WeaponFire* fire, Ent* target, float, const vector3& position, const vector3& direction) =
        [](const WeaponFire*, Ent*, float, const vector3&, const vector3&) {};
    void (*defenseFieldHit)(const char* effect, const vector3& position, const vector3& direction) =
        [](const char*, const vector3&, const vector3&) {};
    // State effects switched on or off: a ship's cloak generator, boarding on an object; a
    // cluster missile splitting.
    void (*cloakGen)(Ent* ent, const char* name, bool on) = [](Ent*, const char*, bool) {};
    void (*boarding)(Ent* ent, const char* name, bool on) = [](Ent*, const char*, bool) {};
    void (*clusterMissile)(Ent* ent, const char* name) = [](Ent*, const char*) {};
    // A ship's defense-field effect while the field is up: made when the handle is 0 (the effect
    // of that name scaled to the radius), then placed at the ship's drawn centre; its handle (0:
    // none). Its end once the field is down.
    uint32_t (*fieldEffect)(uint32_t handle, Ent* ship, const char* name, float radius) =
        [](uint32_t, Ent*, const char*, float) -> uint32_t { return 0; };
    void (*fieldEffectEnd)(uint32_t handle) = [](uint32_t) {};
    // A mesh object's effect event started (at that render time) or stopped.
    void (*eventStarted)(EntWithMesh* ent, const char* name, float time) = [](EntWithMesh*, const char*, float) {};
    void (*eventStopped)(EntWithMesh* ent, const char* name) = [](EntWithMesh*, const char*) {};
    // The alpha a mesh object draws with, asked by its drawing: its visual's (the fog of war's
    // fades, the view's alpha); the neutral form gives the object's own.
    float (*meshAlpha)(const EntWithMesh* ent, float own) = [](const EntWithMesh*, float own) { return own; };
    // An effect type the data names (an object definition, a render model's event file), loaded
    // ahead of use.
    void (*precache)(const char* name) = [](const char*) {};
    // The mission scripts' "FX_Lights": the highest priority of light effect that still gets a
    // light (-1: no light effects at all).
    void (*setMaxLightPriority)(int priority) = [](int) {};
    // The wind of the level that blows the particles.
    void (*setWind)(const vector3& wind) = [](const vector3&) {};
    // An environment object's own effect of that name, in far mode at the object, at that rate
    // and advanced by that many seconds: its handle, 0 when the effect type does not exist.
    uint32_t (*environment)(Ent* ent, const char* name, float rate, float advance) =
        [](Ent*, const char*, float, float) -> uint32_t { return 0; };
    // That effect's fade (1 full, 0 gone), and its end.
    void (*environmentFade)(uint32_t handle, float fade) = [](uint32_t, float) {};
    void (*environmentEnd)(uint32_t handle) = [](uint32_t) {};
    // A lightning effect of that name between two points.
    void (*lightning)(const char* name, const vector3& from, const vector3& to) =
        [](const char*, const vector3&, const vector3&) {};
    // A nebula's tendril towards the next one and its link effect (an empty name: none), at
    // that scale, length and rate: the handles of both (0: none).
    void (*tendril)(Ent* from, Ent* to, const char* effect, const char* link, float scale, float length,
                    float rate, uint32_t* handles) = [](Ent*, Ent*, const char*, const char*, float, float,
                                                        float, uint32_t* handles) { handles[0] = handles[1] = 0; };
};

// The installed hooks; `effects() = Effects()` puts every member back to its neutral form.
Effects& effects();

}  // namespace SimHooks
