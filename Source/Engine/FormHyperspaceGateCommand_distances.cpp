// The gate's radius and exit distance, which both editions read alike from the gate ship type's
// record, or its defaults without one.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Ship.h"

namespace {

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
    return info != nullptr ? info->m_approachDistance : FormHyperspaceGateCommandStaticInfo().m_approachDistance;
}

float FormHyperspaceGateCommand::exitDistance(const Ship* gateShip)
{
    const FormHyperspaceGateCommandStaticInfo* info = DistancesOf(gateShip);
    return info != nullptr ? info->m_exitDistance : FormHyperspaceGateCommandStaticInfo().m_exitDistance;
}
