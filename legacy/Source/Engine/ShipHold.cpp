#include "Source/Engine/ShipHold.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {
// The ship and the ticks the hold has run.
constexpr SaveData kShipHoldRows[2] = {
    EntIDSaveRow::Row("m_ship", QV_SAVE_OFFSET(ShipHold, m_ship), SDF_Determ),
    SaveRow::Plain("m_updateCount", QV_SAVE_OFFSET(ShipHold, m_updateCount), 4, 1, SDF_Determ),
};
}  // namespace

ShipHold::ShipHold(Ship* ship, const ShipHoldStatic* statics)
    : SaveObject(true), m_ship(ship != nullptr ? ship->getEntID() : EntID()), m_static(statics),
      m_owner(ship != nullptr ? ship->getPlayerOwner() : nullptr)
{
}

ShipHold::ShipHold(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_ships_prevel
void ShipHold::update(float) { ++m_updateCount; }

void ShipHold::changePlayerOwner(Player* owner) { m_owner = owner; }

bool ShipHold::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kShipHoldRows>(data, *this, "ShipHold", this, type);
}

bool ShipHold::restore(SaveGameData* data) { return data->readChunksOf(*this, "ShipHold", this, kShipHoldRows); }
