/*
 * Adds one squadron's worth to a running sum, read from the type data of its lead ship, so ship
 * count plays no part; sleeping or shipless squadrons add nothing, and the sum is not cleared
 * first.
 */
#include "Source/Engine/CPUPlayer/CpuCounterValue.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

void CalcSquadronValue(const Squadron& squadron, CounterValue& values)
{
    const Ship* ship = squadron.getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr || squadron.m_sleeping)
        return;
    values.fighter += type->fighterValue;
    values.corvette += type->corvetteValue;
    values.frigate += type->frigateValue;
    values.neutral += type->neutralValue;
    values.antiFighter += type->antiFighterValue;
    values.antiCorvette += type->antiCorvetteValue;
    values.antiFrigate += type->antiFrigateValue;
}
