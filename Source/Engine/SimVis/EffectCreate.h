// Effects started for objects. Stand-in: records the death effects; the effects issues complete it.
#pragma once

class Ent;

namespace EffectCreate {

// The object's effect event of that name, or its "Death" event for none.
void deathEffect(Ent* ent, const char* name);
// A missile's trail.
void missileTrailEffect(Ent* ent, const char* name);
// The latch and unlatch effects of an object.
void latchStartEffect(Ent* ent, const char* name);
void latchEndEffect(Ent* ent, const char* name);

}  // namespace EffectCreate
