// The small questions the selection predicates share: kinds, owners, the ship a subsystem is
// mounted on and its hardpoint's health type. Inline so each predicate file (the shared ones and
// each edition's rules) reads the same answers. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace SelPred {

inline bool Unselectable(const Ent* ent) { return ent->isLocalFlagSet(Ent::LF_NotSelectable); }

inline bool IsKind(const Ent* ent, EntType kind) { return ent->getEntType() == kind; }

inline bool IsShipOrSubSystem(const Ent* ent) { return IsKind(ent, EntType::Ship) || IsKind(ent, EntType::SubSystem); }

inline const Ship* AsShip(const Ent* ent) { return IsKind(ent, EntType::Ship) ? static_cast<const Ship*>(ent) : nullptr; }

inline const SubSystem* AsSubSystem(const Ent* ent)
{
    return IsKind(ent, EntType::SubSystem) ? static_cast<const SubSystem*>(ent) : nullptr;
}

// The ship a subsystem is mounted on (through its hardpoint), or null.
inline const Ship* MountOf(const SubSystem* sub)
{
    const HardPoint* point = sub != nullptr ? sub->getHardPoint() : nullptr;
    return point != nullptr ? point->getShip() : nullptr;
}

inline int32_t HealthTypeOf(const SubSystem* sub)
{
    const HardPoint* point = sub->getHardPoint();
    const HardPointStatic* data = point != nullptr ? point->getStatic() : nullptr;
    return data != nullptr ? data->m_healthType : HP_INDESTRUCTIBLE;
}

inline bool DamageableHardPoint(const SubSystem* sub)
{
    const int32_t type = HealthTypeOf(sub);
    return type == HP_DAMAGEABLE || type == HP_DESTROYABLE;
}

// Ships and subsystems are the objects with an owner.
inline const Player* OwnerOf(const Ent* ent)
{
    if (!IsShipOrSubSystem(ent))
        return nullptr;
    return static_cast<const EntWithMesh*>(ent)->getPlayerOwner();
}

inline const Player* CurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

inline const Player* NeutralPlayer() { return universe != nullptr ? universe->getPlayer(-1) : nullptr; }

inline bool OwnedByCurrent(const Ent* ent)
{
    const Player* owner = OwnerOf(ent);
    return owner != nullptr && owner == CurrentPlayer();
}

inline bool OwnedByNeutral(const Ent* ent)
{
    const Player* owner = OwnerOf(ent);
    return owner != nullptr && owner == NeutralPlayer();
}

inline const ShipStatic* ShipTypeOf(const Ship* ship)
{
    return ship != nullptr ? static_cast<const ShipStatic*>(ship->getStatic()) : nullptr;
}

}  // namespace SelPred
