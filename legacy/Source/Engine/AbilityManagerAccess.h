// What the cloak and defense-field managers need of a legacy ship and of the legacy universe: the
// ship's animation state (the cloak and the field are on exactly while it is DefenseFieldActivate),
// every manager saved with its ship, the field object filed awake as a newborn of the tick, the
// cloak's reach over the own and allied awake ships and subsystems, and the legacy row of a saved
// handle. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace AbilityManagerAccess {

inline bool FieldStateOn(const Ship* ship)
{
    const MadState* mad = ship != nullptr ? ship->getMadState() : nullptr;
    return mad != nullptr && mad->getState() == MADSTATE_DefenseFieldActivate;
}

inline void EnterFieldState(Ship* ship, bool on)
{
    if (MadState* mad = ship->getMadState())
        mad->setState(on ? MADSTATE_DefenseFieldActivate : MADSTATE_DefenseFieldDeActivate);
}

inline bool SavedWith(const EntID&) { return true; }

inline DefenseField* MakeField(Ship* owner, float radius, const EntID& ownerID)
{
    auto* field = new DefenseField(ownerID);
    field->Set(owner->getPosition(), radius);
    if (universe != nullptr) {
        universe->addAwakeEnt(field);
        universe->addToNewbornList(field);
    }
    return field;
}

inline void EndField(DefenseField* field) { field->makeDead(Ent::RD_None, 0); }

// The radius query of list mask 5 (awake ships, then awake subsystems) with the own and allied
// filter.
inline void ShipsAround(Ship* owner, float radius, int32_t playerIndex, Selection& out)
{
    std::vector<Ent*> around;
    for (EntType list : {EntType::Ship, EntType::SubSystem})
        universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(list), around, UFB_Own | UFB_Allied,
                                         owner->getPosition(), radius * radius, playerIndex, false);
    for (Ent* ent : around)
        out.push_back(ent);
}

constexpr SaveData EntIDRow(const char* name, uintptr_t offset) { return EntIDSaveRow::Row(name, offset, SDF_Determ); }

}  // namespace AbilityManagerAccess
