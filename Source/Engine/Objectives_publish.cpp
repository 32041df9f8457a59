/*
 * Turns an objective change into an NDGameEvent_Objectives event for the universe's current
 * player, or for a null player when there is no universe.
 */
#include "Source/Engine/ObjectivesPublish.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Universe.h"

void PublishObjectiveChange(Objective* objective, int32_t change)
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr)
        return;
    Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    events->PublishEvent(NDGameEvent_Objectives(current, change, objective));
}
