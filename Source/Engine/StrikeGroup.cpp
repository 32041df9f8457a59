#include "Source/Engine/StrikeGroup.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

bool StrikeGroup::update(float)
{
    StandIn::record("StrikeGroup::update", m_id);
    return true;
}

StrikeGroupFormationManager* StrikeGroupFormationManager::getInstance()
{
    static StrikeGroupFormationManager manager;
    return &manager;
}

void StrikeGroupFormationManager::shutdown()
{
    StandIn::record("StrikeGroupFormationManager::shutdown");
    StrikeGroupFormationManager* self = getInstance();
    for (SGFormation* formation : self->m_formations)
        delete formation;
    self->m_formations.clear();
}

void StrikeGroupFormationManager::startup()
{
    StandIn::record("StrikeGroupFormationManager::startup");
    StrikeGroupFormationManager* self = getInstance();
    for (const std::string& name : self->m_names)
        self->m_formations.push_back(new SGFormation(name));
    ++self->m_reloads;
}

int32_t StrikeGroupFormationManager::getSGFormationByCRC(uint32_t crc) const
{
    for (size_t i = 0; i < m_formations.size(); ++i) {
        if (GFX_identGenStr(m_formations[i]->getName().c_str(), true) == crc)
            return static_cast<int32_t>(i);
    }
    return -1;
}

SGFormation* StrikeGroupFormationManager::getSGFormation(uint32_t index) const
{
    return index < m_formations.size() ? m_formations[index] : nullptr;
}

void StrikeGroupFormationManager::addFormation(const std::string& name)
{
    m_names.push_back(name);
    m_formations.push_back(new SGFormation(name));
}

bool StrikeGroup::save(SaveGameData* data, SaveType type) { return data->saveChunks("SG", this, nullptr, 0, type); }

bool StrikeGroup::restore(SaveGameData* data) { return data->readChunks("SG", this, nullptr, 0); }
