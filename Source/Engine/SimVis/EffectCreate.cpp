#include "Source/Engine/SimVis/EffectCreate.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/StandIn.h"

namespace EffectCreate {

// stand-in: qv_effects
void deathEffect(Ent* ent, const char*) { StandIn::record("EffectCreate::deathEffect", ent != nullptr ? ent->getID() : 0); }

// stand-in: qv_effects
void missileTrailEffect(Ent* ent, const char*)
{
    StandIn::record("EffectCreate::missileTrailEffect", ent != nullptr ? ent->getID() : 0);
}

}  // namespace EffectCreate

namespace EffectCreate {

// stand-in: qv_effects
void latchStartEffect(Ent* ent, const char*)
{
    StandIn::record("EffectCreate::latchStartEffect", ent != nullptr ? ent->getID() : 0);
}

// stand-in: qv_effects
void latchEndEffect(Ent* ent, const char*) { StandIn::record("EffectCreate::latchEndEffect", ent != nullptr ? ent->getID() : 0); }

}  // namespace EffectCreate
