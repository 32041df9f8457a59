#include "Source/Engine/HyperSpaceViaGateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_gate", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_gate), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin)
    : HyperSpaceBaseCommand(squadron, origin), m_gate(gate)
{
}

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

// stand-in: qv_orders
bool HyperSpaceViaGateCommand::update(float) { return finishAtFirstUpdate("HyperSpaceViaGateCommand::update"); }

bool HyperSpaceViaGateCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_HyperspaceViaGate)
        return true;
    return static_cast<const HyperSpaceViaGateCommand*>(newCommand)->m_gate != m_gate;
}

bool HyperSpaceViaGateCommand::save(SaveGameData* data, SaveType type) { return saveHyperspaceWith(data, type, "HyperSpaceViaGateCommand", kRows); }

bool HyperSpaceViaGateCommand::restore(SaveGameData* data) { return restoreHyperspaceWith(data, "HyperSpaceViaGateCommand", kRows); }

int32_t HyperSpaceViaGateCommand::getCostOfUsingGate(const Squadron* traveller, const Squadron* gate)
{
    const Ship* ship = traveller != nullptr ? traveller->getLeadShip() : nullptr;
    const Ship* gateShip = gate != nullptr ? gate->getLeadShip() : nullptr;
    if (ship == nullptr || gateShip == nullptr)
        return 0;
    const auto* fare =
        static_cast<const HyperSpaceViaGateCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_HyperspaceViaGate));
    const CommandStaticInfo* gateData = gateShip->getCommandDataStatic(COMMAND_FormHyperspaceGate);
    // The gate's record holds the approach and exit distances, the set-up cost and the fare factor.
    if (fare == nullptr || gateData == nullptr || gateData->m_values.size() < 4)
        return 0;
    const int64_t factor = static_cast<int64_t>(static_cast<int32_t>(gateData->m_values[3])) * 1024;
    const int64_t multiplier = static_cast<int32_t>(fare->m_value * 1024.0f);
    return static_cast<int32_t>((factor * multiplier) >> 10);
}
