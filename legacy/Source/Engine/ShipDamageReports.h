// The combat event a legacy ship's squadron publishes about the ship's damage: the event of
// category 27 whose status is the kind, the squadron its subject, with an empty selection; and the
// period, in ticks, of the ship's damage assessment. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Selection.h"

class Squadron;

class GameEvent_ShipCombat : public GameEvent_Combat {
public:
    GameEvent_ShipCombat(Player* player, int32_t kind, Squadron* squadron)
        : GameEvent_Combat(player, kind), m_squadron(squadron)
    {
    }
    Squadron* m_squadron;
    Selection m_selection;
};

// The tuning's assessment seconds in ticks; one tick at least.
int32_t ShipDamageAssessmentPeriod();
