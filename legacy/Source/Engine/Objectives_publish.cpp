// An objective's change is published on the event bus; the event names no player until the legacy
// universe holds the current one.
#include "Source/Engine/ObjectivesPublish.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"

// stand-in: qv_sim_prevel
void PublishObjectiveChange(Objective* objective, int32_t change)
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr)
        return;
    events->PublishEvent(NDGameEvent_Objectives(nullptr, change, objective));
}
