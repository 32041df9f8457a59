// The selection's ability bits as this edition reads them: only ships count, there are nine bits,
// and a selection without ships (but not an empty one) has the capture bit.
#pragma once

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"

namespace MainUIAbilities {

inline constexpr MainUIImpl::AbilityBit kBits[] = {{AB_Attack, MainUIImpl::AbAttack},
                                                   {AB_Guard, MainUIImpl::AbGuard},
                                                   {AB_Repair, MainUIImpl::AbRepair},
                                                   {AB_Harvest, MainUIImpl::AbHarvest},
                                                   {AB_HyperspaceViaGate, MainUIImpl::AbHyperspaceViaGate},
                                                   {AB_FormHyperspaceGate, MainUIImpl::AbFormGate},
                                                   {AB_Salvage, MainUIImpl::AbSalvage}};

inline const Ship* ShipOf(const Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<const Ship*>(ent) : nullptr;
}

inline bool CaptureCounts(bool, bool anySelected) { return anySelected; }

}  // namespace MainUIAbilities
