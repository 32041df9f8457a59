// What both editions' game settings share beside their records: the saved rows they write alike
// (the sync checking and recovery settings, the victory and colour switches, the rules and the
// seed, in this order at the end of the "GameSettings" chunk; `row` gives a member's offset in the
// edition's settings), and the free team a joining player takes.
#pragma once

#include <cstdint>

#include "Source/Engine/SaveRowBuilders.h"

#define QV_GAME_SETTINGS_SYNC_AND_RULES_ROWS(row)                                                                \
    SaveRow::Plain("m_syncCheckingLevel", row(m_syncCheckingLevel), 4, 1, SDF_Determ),                           \
        SaveRow::Plain("m_bAllowSyncErrorRecovery", row(m_bAllowSyncErrorRecovery), 1, 1, SDF_Determ),           \
        SaveRow::Plain("m_recoveryFramePeriod", row(m_recoveryFramePeriod), 4, 1, SDF_Determ),                   \
        SaveRow::Plain("m_recoveryNbAllowedPerPeriod", row(m_recoveryNbAllowedPerPeriod), 4, 1, SDF_Determ),     \
        SaveRow::Plain("m_bAlliedVictory", row(m_bAlliedVictory), 1, 1, SDF_Determ),                             \
        SaveRow::Plain("m_bOverrideColors", row(m_bOverrideColors), 1, 1, SDF_Determ),                           \
        SaveRow::Custom("m_gameRules", row(m_gameRules), &SaveHashRow::Save, &SaveHashRow::Load, SDF_Determ),    \
        SaveRow::Plain("m_randomSeed", row(m_randomSeed), 4, 1, SDF_Determ)

// The smallest team, counting from 0, that none of the first `count` slots has: the team both
// editions' settings give a player who joins.
template <class Slot>
int32_t SmallestUnusedTeam(const Slot* slots, uint32_t count)
{
    for (int32_t team = 0;; ++team) {
        bool taken = false;
        for (uint32_t i = 0; i < count && !taken; ++i)
            taken = slots[i].team == team;
        if (!taken)
            return team;
    }
}
