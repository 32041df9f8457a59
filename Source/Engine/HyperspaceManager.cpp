#include "Source/Engine/HyperspaceManager.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void HyperspaceManager::update(float) { StandIn::record("HyperspaceManager::update"); }

bool HyperspaceManager::canHyperspace(const Squadron& squadron) const
{
    StandIn::record("HyperspaceManager::canHyperspace", squadron.m_id);
    return StandIn::answer("HyperspaceManager::canHyperspace", true);
}

void HyperspaceManager::interpolateHyperspacingShips() { StandIn::record("HyperspaceManager::interpolateHyperspacingShips"); }

void HyperspaceManager::addInhibitor(const EntID& id)
{
    StandIn::record("HyperspaceManager::addInhibitor", id.getID());
    for (const EntID& held : m_inhibitors) {
        if (held.getID() == id.getID())
            return;
    }
    m_inhibitors.push_back(id);
}

void HyperspaceManager::removeInhibitor(const EntID& id)
{
    StandIn::record("HyperspaceManager::removeInhibitor", id.getID());
    for (auto it = m_inhibitors.begin(); it != m_inhibitors.end(); ++it) {
        if (it->getID() == id.getID()) {
            m_inhibitors.erase(it);
            return;
        }
    }
}

float HyperspaceManager::costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to)
{
    const float distance = (to - from).length();
    float cost = 0.0f;
    for (Ent* ent : ships) {
        if (const auto* ship = dynamic_cast<const Ship*>(ent))
            cost += ship->getHyperspaceCost(distance);
    }
    return cost;
}

HyperspaceEffectSettings* HyperspaceEffectSettings::s_instance = nullptr;

bool HyperspaceEffectSettings::Startup()
{
    if (s_instance == nullptr)
        s_instance = new HyperspaceEffectSettings;
    LuaConfig config("");
    if (!config.LoadFile("data:effect/hyperspaceeffecttweaks.lua"))
        return true;
    const struct {
        const char* name;
        float* value;
    } keys[] = {{"effectSize", &s_instance->effectSize}, {"effectLead", &s_instance->effectLead},
                {"clipSize", &s_instance->clipSize}};
    for (const auto& key : keys) {
        double value = 0.0;
        if (config.GetType(key.name) == LuaConfig::LT_Number && config.GetNumber(key.name, value))
            *key.value = static_cast<float>(value);
    }
    return true;
}

bool HyperspaceEffectSettings::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

const HyperspaceEffectSettings& HyperspaceEffectSettings::Current()
{
    static const HyperspaceEffectSettings defaults;
    return s_instance != nullptr ? *s_instance : defaults;
}
