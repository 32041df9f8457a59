// Where this edition's selection predicates part from the other's: only asteroids and salvage are
// resources, nebulae are never focused on either, a type's attack family is looked up in the
// family list, and no craft holds a ship back from its abilities.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"

namespace SelPred {

inline bool IsResourceKind(const Ent* ent)
{
    return ent->getEntType() == EntType::Asteroid || ent->getEntType() == EntType::Salvage;
}

inline bool HeldBySalvageCapture(const Ship*) { return false; }

inline bool NeverFocused(EntType kind)
{
    return kind == EntType::WeaponFire || kind == EntType::Volume || kind == EntType::Nebula ||
           kind == EntType::DefenseField;
}

// A type off the attack-family list may be attacked; a family's numParam of 0 says never.
inline bool AttackFamilyAllows(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    const Family* family = type != nullptr ? FamilyListMgr::instance()->attackFamily.GetFamily(type->AttackFamily) : nullptr;
    return family == nullptr || family->numParam != 0;
}

}  // namespace SelPred
