#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/StandIn.h"

StatLogging* StatLogging::Instance()
{
    static StatLogging logging;
    return &logging;
}

void StatLogging::RecordFrame(Universe*) { StandIn::record("StatLogging::RecordFrame"); }

void StatLogging::RecordStart(Universe*) { StandIn::record("StatLogging::RecordStart"); }

void StatLogging::RecordStop(Universe*) { StandIn::record("StatLogging::RecordStop"); }

void StatLogging::DumpToGorvath() { StandIn::record("StatLogging::DumpToGorvath"); }

bool StatLogging::Save(SaveGameData*, SaveType) { return StandIn::succeeds("StatLogging::Save"); }

bool StatLogging::Restore(SaveGameData*) { return StandIn::succeeds("StatLogging::Restore"); }

uint32_t StatLogging::NumShipTypes(uint32_t player) const
{
    const auto found = m_shipsLost.find(player);
    return found != m_shipsLost.end() ? static_cast<uint32_t>(found->second.size()) : 0;
}

uint32_t StatLogging::GetShipType(uint32_t player, uint32_t index) const
{
    return index < NumShipTypes(player) ? m_shipsLost.at(player)[index].first : 0;
}

int32_t StatLogging::ShipsLost(uint32_t player, uint32_t index) const
{
    return index < NumShipTypes(player) ? m_shipsLost.at(player)[index].second : 0;
}
