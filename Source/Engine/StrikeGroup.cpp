#include "Source/Engine/StrikeGroup.h"

#include <cctype>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

bool StrikeGroup::update(float)
{
    StandIn::record("StrikeGroup::update", m_id);
    return true;
}

namespace {

std::string Lower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

float StrikeGroup::calcMultiplier(const Squadron* squadron, int32_t)
{
    if (squadron == nullptr || squadron->m_strikeGroup == nullptr)
        return 1.0f;
    return 1.0f;
}

Squadron* StrikeGroup::bestBatchMember(Squadron*) { return nullptr; }

void StrikeGroup::groupWith(Squadron* squadron, Squadron*)
{
    StandIn::record("StrikeGroup::groupWith", squadron != nullptr ? squadron->m_id : 0);
}

void StrikeGroup::groupDefault(Squadron* squadron)
{
    StandIn::record("StrikeGroup::groupDefault", squadron != nullptr ? squadron->m_id : 0);
}

bool StrikeGroup::isBatchDocked(Squadron* squadron)
{
    const auto* dock = squadron != nullptr ? static_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
    return dock != nullptr && dock->isDocked();
}

bool StrikeGroup::needsReplenishment(Squadron* squadron, ShipHold*, Ship*)
{
    StandIn::record("StrikeGroup::needsReplenishment", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::needsReplenishment", false);
}

bool StrikeGroup::needsRepairs(Squadron* squadron, ShipHold*)
{
    StandIn::record("StrikeGroup::needsRepairs", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::needsRepairs", false);
}

bool StrikeGroup::repairBatchShips(Squadron* squadron, ShipHold*, float)
{
    StandIn::record("StrikeGroup::repairBatchShips", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::repairBatchShips", false);
}

void StrikeGroup::replenishBatchShips(Squadron* squadron, ShipHold*, float)
{
    StandIn::record("StrikeGroup::replenishBatchShips", squadron != nullptr ? squadron->m_id : 0);
}

bool StrikeGroup::formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName)
{
    StandIn::record("StrikeGroup::formStrikeGroupBatch", static_cast<uint32_t>(squadrons.size()));
    if (squadrons.size() < 2 || universe == nullptr)
        return false;
    auto* group = new StrikeGroup;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    const int32_t index = manager->getSGFormationByName(formationName);
    group->m_currentFormation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
    for (uint32_t i = 0; i < squadrons.size(); ++i)
        squadrons[i]->m_strikeGroup = group;
    universe->addStrikeGroup(group);
    return true;
}

StrikeGroupFormationManager::StrikeGroupFormationManager() { addFormation("Batch_delta"); }

StrikeGroupFormationManager::~StrikeGroupFormationManager()
{
    for (SGFormation* formation : m_formations)
        delete formation;
}

int32_t StrikeGroupFormationManager::getSGFormationByName(const std::string& name) const
{
    const std::string lower = Lower(name);
    for (size_t i = 0; i < m_formations.size(); ++i) {
        if (Lower(m_formations[i]->getName()) == lower)
            return static_cast<int32_t>(i);
    }
    return -1;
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
    for (const std::string& known : m_names) {
        if (Lower(known) == Lower(name))
            return;
    }
    m_names.push_back(name);
    m_formations.push_back(new SGFormation(name));
}

bool StrikeGroup::save(SaveGameData* data, SaveType type) { return data->saveChunks("SG", this, type); }

bool StrikeGroup::restore(SaveGameData* data) { return data->readChunks("SG", this); }
