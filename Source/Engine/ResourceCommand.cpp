#include "Source/Engine/ResourceCommand.h"

#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Custom("m_resourceTargetList", QV_SAVE_OFFSET(ResourceCommand, m_resourceTargetList), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
};

}  // namespace

ResourceCommand::ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin)
{
    commandTargetIds(targets, m_resourceTargetList);
}

ResourceCommand::ResourceCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool ResourceCommand::update(float) { return finishAtFirstUpdate("ResourceCommand::update"); }

bool ResourceCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ResourceCommand", kRows); }

bool ResourceCommand::restore(SaveGameData* data) { return restoreWith(data, "ResourceCommand", kRows); }

// stand-in: qv_orders
Ent* ResourceCommand::getBestTarget(Squadron*)
{
    StandIn::record("ResourceCommand::getBestTarget");
    return nullptr;
}
