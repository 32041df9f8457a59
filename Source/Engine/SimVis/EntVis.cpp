#include "Source/Engine/SimVis/EntVis.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

void EntVis::onHealthChange(float delta)
{
    ++m_healthChanges;
    m_lastHealthChange = delta;
    if (RenderModelVis* vis = asRenderModelVis())
        vis->getRenderModelScars()->onHealthChange();
}

void EntVis::setHierarchy(HierarchyDynamic* hierarchy)
{
    m_hierarchy = hierarchy;
    if (RenderModelVis* vis = asRenderModelVis())
        vis->getRenderModelScars()->setHierarchy(hierarchy);
}

bool EntVis::save(SaveGameData* data, SaveType type) { return data->saveChunks("EntVis", this, type); }

bool EntVis::restore(SaveGameData* data) { return data->readChunks("EntVis", this); }

void ShipVis::stopHyperspaceEffect()
{
    StandIn::record("ShipVis::stopHyperspaceEffect");
    m_hyperspaceEffectAlive = false;
}

// Also reported, so that tests can follow the order in which a leaving ship is let go.
// stand-in: none
void ShipVis::removeAllBattleScars()
{
    StandIn::record("ShipVis::removeAllBattleScars");
    getRenderModelScars()->removeAllScars();
}

int32_t RenderModelVis::getMarkerID(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_markers.size(); ++i) {
        if (m_markers[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool RenderModelVis::getMarkerPosition(int32_t marker, vector3& out) const
{
    if (marker < 0 || static_cast<size_t>(marker) >= m_markers.size())
        return false;
    out = m_markers[static_cast<size_t>(marker)].position;
    return true;
}

int32_t RenderModelVis::addMarker(const char* name, const vector3& position)
{
    m_markers.push_back({name != nullptr ? name : "", position});
    return static_cast<int32_t>(m_markers.size() - 1);
}

void RenderModelVis::setMarkerPosition(int32_t marker, const vector3& position)
{
    if (marker >= 0 && static_cast<size_t>(marker) < m_markers.size())
        m_markers[static_cast<size_t>(marker)].position = position;
}

void ShipVis::startHyperspaceFX()
{
    StandIn::record("ShipVis::startHyperspaceFX");
    m_hyperspaceEffectMade = true;
    m_hyperspaceEffectAlive = true;
    m_hyperspaceFXOffset = vector3(0.0f, 0.0f, 1.0f);
}

bool ShipVis::getHyperspaceFXOffset(vector3& out) const
{
    if (!m_hyperspaceEffectMade)
        return false;
    out = m_hyperspaceFXOffset;
    return true;
}
