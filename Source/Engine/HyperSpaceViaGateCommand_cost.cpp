// The fare for a jump through a gate, which both editions take alike.
#include <cstdint>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

// Each record is cast to the type that belongs to the command it is looked up by, so the command
// constant and the cast must change together.
int32_t HyperSpaceViaGateCommand::getCostOfUsingGate(const Squadron* traveller, const Squadron* gate)
{
    const Ship* ship = traveller != nullptr ? traveller->getLeadShip() : nullptr;
    const Ship* gateShip = gate != nullptr ? gate->getLeadShip() : nullptr;
    if (ship == nullptr || gateShip == nullptr)
        return 0;
    const auto* fare =
        static_cast<const HyperSpaceViaGateCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_HyperspaceViaGate));
    const auto* gateData =
        static_cast<const FormHyperspaceGateCommandStaticInfo*>(gateShip->getCommandDataStatic(COMMAND_FormHyperspaceGate));
    if (fare == nullptr || gateData == nullptr)
        return 0;
    // The product carries 20 fraction bits until the shift, hence 64 bits: factor 2000 and
    // multiplier 1.5 give 2048000 * 1536 = 3145728000, too large for int32_t, then 3072000, which
    // is 3000 * 1024.
    const int64_t factor = static_cast<int64_t>(gateData->m_fareFactor) * 1024;
    const int64_t multiplier = static_cast<int32_t>(fare->m_value * 1024.0f);
    return static_cast<int32_t>((factor * multiplier) >> 10);
}
