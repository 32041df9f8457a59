// The gate's radius, exit distance and set-up cost, which both editions read alike from the gate
// ship type's record, or its defaults without one.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

// The cast is unchecked: it relies on COMMAND_FormHyperspaceGate being the key under which a ship
// type keeps this kind of record. A null ship gives null.
const FormHyperspaceGateCommandStaticInfo* DistancesOf(const Ship* gateShip)
{
    return gateShip != nullptr ? static_cast<const FormHyperspaceGateCommandStaticInfo*>(
                                     gateShip->getCommandDataStatic(COMMAND_FormHyperspaceGate))
                               : nullptr;
}

}  // namespace

float FormHyperspaceGateCommand::approachDistance(const Ship* gateShip)
{
    const FormHyperspaceGateCommandStaticInfo* info = DistancesOf(gateShip);
    // A freshly built record supplies the fallback, so the default distance is set in the record's
    // own initialisers and has no second copy here.
    return info != nullptr ? info->m_approachDistance : FormHyperspaceGateCommandStaticInfo().m_approachDistance;
}

float FormHyperspaceGateCommand::exitDistance(const Ship* gateShip)
{
    const FormHyperspaceGateCommandStaticInfo* info = DistancesOf(gateShip);
    return info != nullptr ? info->m_exitDistance : FormHyperspaceGateCommandStaticInfo().m_exitDistance;
}

int32_t FormHyperspaceGateCommand::costOfSettingUpGate(const Squadron* squadron)
{
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const FormHyperspaceGateCommandStaticInfo* info = DistancesOf(ship);
    // Unlike the distances, a missing record gives 0 and not the default cost. A set-up cost of
    // 500 gives 500 * 1024 = 512000.
    return info != nullptr ? info->m_setUpCost * 1024 : 0;
}
