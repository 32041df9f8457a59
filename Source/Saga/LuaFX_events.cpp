// The effect library's event walk: the named effect event started or stopped on the ships of a
// group, over this edition's ship visuals.
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Saga.h"

namespace {

// Turns a null text into an empty one, so the "%s" trace and the event calls are given a real
// string.
const char* EventText(const char* s) { return s != nullptr ? s : ""; }

ENTGroup* EventGroup(const char* name)
{
    return universe != nullptr ? universe->getENTGroupManager().getENTGroup(EventText(name)) : nullptr;
}

// Looks the group up once, then hands each visual to `act`. Since `act` is a plain function
// pointer, the lambdas passed in cannot capture, and the event name has to travel beside it.
void FxForEachVisual(const char* caller, const char* name, void (*act)(EntVis*, const char*), const char* event)
{
    ENTGroup* group = EventGroup(name);
    if (group == nullptr) {
        sagaTracefAux("Campaign", "%s: could not find entgroup (%s)", caller, EventText(name));
        return;
    }
    // One visual per squadron, that of its lead ship. A null squadron, a missing lead ship or a
    // ship without a visual is passed over silently; only an unknown group is traced.
    for (Squadron* squadron : group->getSquadrons())
        if (Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            if (EntVis* vis = ship->getEntVis())
                act(vis, event);
}

}  // namespace

namespace luafx {

void FX_StartEvent(const char* group, const char* event)
{
    FxForEachVisual("FX_StartEvent", group,
                  [](EntVis* vis, const char* name) { vis->startEffectEvent(name, EffectCreate::currentRenderTime()); },
                  EventText(event));
}

void FX_StopEvent(const char* group, const char* event)
{
    FxForEachVisual("FX_StopEvent", group, [](EntVis* vis, const char* name) { vis->stopEffectEvent(name); }, EventText(event));
}

}  // namespace luafx
