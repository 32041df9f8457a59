#include "Source/Engine/SimVis/EntVis.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

void EntVis::onHealthChange(float delta)
{
    ++m_healthChanges;
    m_lastHealthChange = delta;
}

void EntVis::startEffectEvent(const char* name, float time)
{
    m_startedEffects.push_back({name, time});
    if (!runningEffectEvent(name))
        m_runningEffects.emplace_back(name);
}

bool EntVis::runningEffectEvent(const char* name) const
{
    for (const std::string& running : m_runningEffects) {
        if (running == name)
            return true;
    }
    return false;
}

void EntVis::stopEffectEvent(const char* name)
{
    for (auto it = m_runningEffects.begin(); it != m_runningEffects.end(); ++it) {
        if (*it == name) {
            m_runningEffects.erase(it);
            return;
        }
    }
}

bool EntVis::save(SaveGameData* data, SaveType type) { return data->saveChunks("EntVis", this, nullptr, 0, type); }

bool EntVis::restore(SaveGameData* data) { return data->readChunks("EntVis", this, nullptr, 0); }

void ShipVis::stopHyperspaceEffect()
{
    StandIn::record("ShipVis::stopHyperspaceEffect");
    m_hyperspaceEffectAlive = false;
}

void ShipVis::removeAllBattleScars() { StandIn::record("ShipVis::removeAllBattleScars"); }
