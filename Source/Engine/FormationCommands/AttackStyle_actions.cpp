// The timing both editions' styles share: when an action is over, the draws of stream 8, and the
// debounced state requests of the styles that wait before they change state.
#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship/Formation.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool AttackStyle::ActionFinished() const
{
    switch (m_currentActionType) {
    case AttackAction::NoAction:
    case AttackAction::PickNewTarget:
    case AttackAction::MoveRoundTarget:
        return true;
    case AttackAction::FlightManeuver:
        return m_pAttackers == nullptr || !m_pAttackers->m_flightManeuverInProgress;
    case AttackAction::InterpolateTarget:
        return m_Time < 0.0f;
    default:
        dbFatalfAux("AttackStyle::ActionFinished: unknown attack action, type is %d", m_currentActionType);
        return true;
    }
}

uint32_t AttackStyle::draw() { return randomStreams->stream(kRandomStream).hashRandom(); }

float AttackStyle::drawUnit() { return randomUnit(draw()); }

bool AttackStyle::requestState(int32_t state, int32_t& desired, float& time, const float* delays, int32_t delayCount)
{
    if (state == desired)
        time += 0.1f;
    else
        time = 0.1f;
    desired = state;
    if (delays != nullptr && (state < 0 || state >= delayCount || time < delays[state]))
        return false;
    time = -0.1f;
    return true;
}
