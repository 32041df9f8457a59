// The selection's ability bits as this edition reads them: a subsystem stands for the ship it is
// mounted on, the salvage-capture and custom-command bits are there, and the capture bit needs a
// ship.
#pragma once

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"

namespace MainUIAbilities {

inline constexpr MainUIImpl::AbilityBit kBits[] = {{AB_Attack, MainUIImpl::AbAttack},
                                                   {AB_Guard, MainUIImpl::AbGuard},
                                                   {AB_Repair, MainUIImpl::AbRepair},
                                                   {AB_Harvest, MainUIImpl::AbHarvest},
                                                   {AB_HyperspaceViaGate, MainUIImpl::AbHyperspaceViaGate},
                                                   {AB_FormHyperspaceGate, MainUIImpl::AbFormGate},
                                                   {AB_Salvage, MainUIImpl::AbSalvage},
                                                   {AB_SalCap, MainUIImpl::AbSalCap},
                                                   {AB_Custom, MainUIImpl::AbCustom}};

inline const Ship* ShipOf(const Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    if (ent->getEntType() == EntType::Ship)
        return static_cast<const Ship*>(ent);
    if (ent->getEntType() == EntType::SubSystem) {
        const HardPoint* point = static_cast<const SubSystem*>(ent)->getHardPoint();
        return point != nullptr ? point->getShip() : nullptr;
    }
    return nullptr;
}

inline bool CaptureCounts(bool anyShip, bool) { return anyShip; }

}  // namespace MainUIAbilities
