// The effect library's event walk in this edition: the named effect event started or stopped on
// every ship of every squadron of a group, in group order, that has a render-model visual. A start
// is stamped with the sum of the render clock's two times, as the models' own events are.
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/LuaFX.h"
#include "legacy/Source/Saga/LuaFXEvent.h"
#include "Source/Saga/Saga.h"

namespace {

const char* EventText(const char* s) { return s != nullptr ? s : ""; }

ENTGroup* EventGroup(const char* name)
{
    return universe != nullptr ? universe->getENTGroupManager().getENTGroup(EventText(name)) : nullptr;
}

void EventOnGroup(const char* caller, const char* group, const char* event, bool start)
{
    ENTGroup* found = EventGroup(group);
    if (found == nullptr) {
        sagaTracef("%s: could not find entgroup (%s)", caller, EventText(group));
        return;
    }
    luafx::StartStopEvent(*found, EventText(event), start);
}

}  // namespace

namespace luafx {

void StartStopEvent(ENTGroup& group, const char* event, bool start)
{
    for (Squadron* squadron : group.getSquadrons()) {
        if (squadron == nullptr)
            continue;
        for (Ship* ship : squadron->getShips()) {
            if (ship == nullptr || SimVis::ownerOf(ship->getID()) != ship)
                continue;
            RenderModelVis* visual = SimVis::visualOf(ship->getID());
            if (visual == nullptr)
                continue;
            if (start)
                visual->startEffectEvent(event, Interpolator::m_oldTime + Interpolator::m_renderTime);
            else
                visual->stopEffectEvent(event);
        }
    }
}

void FX_StartEvent(const char* group, const char* event) { EventOnGroup("FX_StartEvent", group, event, true); }

void FX_StopEvent(const char* group, const char* event) { EventOnGroup("FX_StopEvent", group, event, false); }

}  // namespace luafx
