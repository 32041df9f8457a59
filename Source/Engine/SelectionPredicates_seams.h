// Where the editions' selection predicates part: which kinds are resources, the kinds never
// focused on, how a type's attack family is found, and whether a salvage-capture craft holds a
// ship (then it answers to nothing but docking).
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"

namespace SelPred {

// Asteroids, salvage, dust clouds and nebulae.
inline bool IsResourceKind(const Ent* ent)
{
    const EntType kind = ent->getEntType();
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud || kind == EntType::Nebula;
}

inline bool HeldBySalvageCapture(const Ship* ship)
{
    const SalCapManager* salCap = ship->getSalCapManager();
    return salCap != nullptr && salCap->getState() == SalCapManager::Held;
}

inline bool NeverFocused(EntType kind)
{
    return kind == EntType::WeaponFire || kind == EntType::Volume || kind == EntType::DefenseField;
}

// When the type names an attack family, its numParam must be non-zero.
inline bool AttackFamilyAllows(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    if (type == nullptr)
        return true;
    const Family* family = type->GetAttackFamily();
    return family == nullptr || family->numParam != 0;
}

}  // namespace SelPred
