#include "Source/Engine/SimVis/EntVis.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

void EntVis::onHealthChange(float delta)
{
    ++m_healthChanges;
    m_lastHealthChange = delta;
}

bool EntVis::save(SaveGameData* data, SaveType type) { return data->saveChunks("EntVis", this, nullptr, 0, type); }

bool EntVis::restore(SaveGameData* data) { return data->readChunks("EntVis", this, nullptr, 0); }

void ShipVis::stopHyperspaceEffect()
{
    StandIn::record("ShipVis::stopHyperspaceEffect");
    m_hyperspaceEffectAlive = false;
}

void ShipVis::removeAllBattleScars() { StandIn::record("ShipVis::removeAllBattleScars"); }
