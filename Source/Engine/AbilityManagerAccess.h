// What the cloak and defense-field managers need of their ship and of the universe, in one place:
// whether the ship's mesh animation state says the cloak or field is on (the state both share),
// whether a manager is saved with its ship, the field object's making and removal, the cloak's
// reach over the own and allied ships and subsystems around it, and the row of a saved handle.
// Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace AbilityManagerAccess {

inline bool FieldStateOn(const Ship* ship) { return ship != nullptr && ship->madState(MADSTATE_DefenseFieldActivate); }

// The state DefenseFieldActivate, or DefenseFieldDeActivate.
inline void EnterFieldState(Ship* ship, bool on)
{
    ship->setMadStateOn(on ? MADSTATE_DefenseFieldActivate : MADSTATE_DefenseFieldDeActivate);
}

// A manager is saved with a saveable ship (a ship made for display only is not).
inline bool SavedWith(const EntID& ship) { return ship.getShipPtr() == nullptr || ship.getShipPtr()->isSaveable(); }

inline DefenseField* MakeField(Ship* owner, float radius, const EntID& ownerID)
{
    return EntFactory::instance()->createDefenseField(owner->getPosition(), radius, ownerID);
}

inline void EndField(DefenseField* field) { field->makeDead(Ent::RD_None, 0, nullptr); }

// Every own and allied awake ship and subsystem within the radius of the ship, the ship among
// them, in the universe's order.
inline void ShipsAround(Ship* owner, float radius, int32_t playerIndex, Selection& out)
{
    universe->requestEntsWithinRadius(out, Universe::QF_Own | Universe::QF_Allied, 0x1 | 0x4, owner->getPosition(), radius,
                                      playerIndex, false);
}

constexpr SaveData EntIDRow(const char* name, uintptr_t offset)
{
    return SaveRow::Kind(name, offset, SDT_EntID, 1, 4, SDF_Determ);
}

}  // namespace AbilityManagerAccess
