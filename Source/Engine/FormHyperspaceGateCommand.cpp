#include "Source/Engine/FormHyperspaceGateCommand.h"

#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

const SaveData kRows[2] = {
    SaveRow::Plain("m_partnerID", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_partnerID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_State), 4, 1, SDF_Determ),
};

}  // namespace

FormHyperspaceGateCommand::FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin)
    : Command(squadron, origin), m_partnerID(partner != nullptr ? partner->m_id : 0)
{
}

Squadron* FormHyperspaceGateCommand::getPartner() const
{
    return universe != nullptr ? universe->findSquadron(m_partnerID) : nullptr;
}

bool FormHyperspaceGateCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newType != COMMAND_FormHyperspaceGate)
        return false;
    if (newCommand != nullptr && static_cast<const FormHyperspaceGateCommand*>(newCommand)->m_partnerID == m_partnerID)
        return false;
    // No ship travels through a gate yet.
    return true;
}

bool FormHyperspaceGateCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormHyperspaceGateCommand", kRows);
}

bool FormHyperspaceGateCommand::restore(SaveGameData* data) { return restoreWith(data, "FormHyperspaceGateCommand", kRows); }
