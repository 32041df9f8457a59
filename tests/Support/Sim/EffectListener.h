// A listener to the effects the simulation starts, for the tests that check them.
#pragma once

#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Mathlib/vector3.h"

namespace SimKit {

// Listens, for its life, to the effects the simulation starts through the view's hooks and reports
// each to the call recorder as "effects.<hook>" with the id of the object it concerns (the struck
// object, the shooter, the fire; "(on)" or "(off)" after a switched effect); a defense field's hit
// has no object: it is kept with its point and direction. The hooks before it are restored at its
// end. Game thread only.
class EffectListener {
public:
    struct FieldHit {
        vector3 point;
        vector3 direction;
    };

    EffectListener() : m_previous(SimHooks::effects())
    {
        s_current = this;
        SimHooks::Effects& hooks = SimHooks::effects();
        hooks.hit = [](const WeaponFireStatic*, Ent* target, float, const vector3&, const vector3&) {
            Record("effects.hit", target);
        };
        hooks.muzzle = [](const WeaponFireStatic*, Ent* shooter, const vector3&, const vector3&) {
            Record("effects.muzzle", shooter);
        };
        hooks.fireEvent = [](WeaponFire*, float, Ent* owner, const char*) { Record("effects.fireEvent", owner); };
        hooks.beam = [](WeaponFire* fire, Ent*) -> uint32_t {
            Record("effects.beam", fire);
            return 1;
        };
        hooks.blowthrough = [](const WeaponFire*, Ent* target, float, const vector3&, const vector3&) {
            Record("effects.blowthrough", target);
        };
        hooks.bulletEnded = [](WeaponFire* fire, float) { Record("effects.bulletEnded", fire); };
        hooks.defenseFieldHit = [](const char*, const vector3& point, const vector3& direction) {
            StandIn::record("effects.defenseFieldHit");
            s_current->m_fieldHits.push_back({point, direction});
        };
        hooks.cloakGen = [](Ent* ent, const char*, bool on) { Record(on ? "effects.cloakGen(on)" : "effects.cloakGen(off)", ent); };
        hooks.boarding = [](Ent* ent, const char*, bool on) { Record(on ? "effects.boarding(on)" : "effects.boarding(off)", ent); };
        hooks.clusterMissile = [](Ent* ent, const char*) { Record("effects.clusterMissile", ent); };
    }
    ~EffectListener()
    {
        SimHooks::effects() = m_previous;
        s_current = nullptr;
    }
    EffectListener(const EffectListener&) = delete;
    EffectListener& operator=(const EffectListener&) = delete;

    const std::vector<FieldHit>& fieldHits() const { return m_fieldHits; }
    // Whether each field hit so far faces away from that field's centre, in order of the fields.
    bool fieldHitsFaceAwayFrom(const std::vector<const Ent*>& fields) const
    {
        if (fields.size() != m_fieldHits.size())
            return false;
        for (size_t i = 0; i < fields.size(); ++i) {
            const vector3 out = m_fieldHits[i].point - fields[i]->getPosition();
            if (out.length() <= 0.0f || (out / out.length() - m_fieldHits[i].direction).length() > 1e-4f)
                return false;
        }
        return true;
    }

private:
    static void Record(const char* call, const Ent* ent) { StandIn::record(call, ent != nullptr ? ent->getID() : 0); }

    SimHooks::Effects m_previous;
    std::vector<FieldHit> m_fieldHits;
    static inline EffectListener* s_current = nullptr;
};

}  // namespace SimKit
