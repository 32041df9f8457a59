/*
 * Ties a parade formation to the ship it gathers round by id, and saves and restores that id
 * through one table used in both directions.
 */
#include "Source/Engine/ParadeFormation.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {
// The ship paraded round alone.
constexpr SaveData kParadeFormationRows[1] = {
    EntIDSaveRow::Row("m_paradeShip", QV_SAVE_OFFSET(ParadeFormation, m_paradeShip), SDF_Determ),
};
}  // namespace

// A null ship leaves the default id.
ParadeFormation::ParadeFormation(Ship* ship) : SaveObject(true), m_paradeShip(ship != nullptr ? ship->getEntID() : EntID())
{
}

// Takes nothing from the data; restore fills in the id.
ParadeFormation::ParadeFormation(SaveGameData*) : SaveObject(true) {}

bool ParadeFormation::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kParadeFormationRows>(data, *this, "ParadeFormation", this, type);
}

bool ParadeFormation::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "ParadeFormation", this, kParadeFormationRows);
}
