// Research items for tests that watch a player's research by what it is paid: an item costing 400
// over 40 s (1020 raw a tick without a research module), filed with the player's manager.
#pragma once

#include <cstdint>

#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"

namespace LegacyResearchKit {

inline ResearchData* Item(Player* player, int32_t id)
{
    auto* item = new ResearchData();
    item->m_researchId = id;
    item->m_nCost = 400;
    item->m_nTime = 40;
    item->m_pPlayer = player;
    player->m_ResearchManager.AddResearchItem(item);
    return item;
}

// The item started, with the means to pay for it.
inline ResearchData* Researching(Player* player, int32_t id)
{
    ResearchData* item = Item(player, id);
    player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1 << 20));
    player->m_ResearchManager.StartResearch(static_cast<uint32_t>(id), 0.0f, false);
    return item;
}

}  // namespace LegacyResearchKit
