/*
 * Gives formation commands their access to the formation and their common part of the save.
 * Squadron, lead ship and destination are looked up through m_pFormation on each call, so they
 * follow changes in the formation. A kind saves through saveWith and loads through restoreWith,
 * which handle its own chunk first and the base's second.
 */
#include "Source/Engine/FormationCommands/FormationCommand.h"

#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

struct FormationCommandSaveRows {
    static const SaveData rows[1];
};

constexpr SaveData FormationCommandSaveRows::rows[1] = {
    SaveRow::Pointer<Formation>("m_pFormation", QV_SAVE_OFFSET(FormationCommand, m_pFormation), 1, SDF_Determ),
};

FormationCommand::FormationCommand(Formation* formation) : SaveObject(true), m_pFormation(formation) {}

// m_pFormation stays null until restore reads it.
FormationCommand::FormationCommand(SaveGameData*) : SaveObject(true) {}

Squadron* FormationCommand::getSquadron() const { return m_pFormation != nullptr ? m_pFormation->getSquadron() : nullptr; }

Ship* FormationCommand::getLeadShip() const { return m_pFormation != nullptr ? m_pFormation->getLeadShip() : nullptr; }

vector3 FormationCommand::getDestinationDtrm() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getPosition() : vector3::zero;
}

bool FormationCommand::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<FormationCommandSaveRows::rows>(data, *this, "FormationCommand", this, type);
}

bool FormationCommand::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "FormationCommand", this, FormationCommandSaveRows::rows);
}

bool FormationCommand::saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    // The qualified call is needed: a plain save would dispatch to the kind's override, which
    // calls saveWith again without end. If the first chunk fails, the second is not written.
    return data->saveChunksOf(*this, chunk, this, rows, type) && FormationCommand::save(data, type);
}

bool FormationCommand::restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    return data->readChunksOf(*this, chunk, this, rows) && FormationCommand::restore(data);
}
