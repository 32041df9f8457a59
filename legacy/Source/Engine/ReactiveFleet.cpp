#include "Source/Engine/ReactiveFleet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ReactiveFleetReading.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using ReactiveFleetReading::ForEachTypeEntry;
using ReactiveFleetReading::NextChoice;
using ReactiveFleetReading::ShipType;

constexpr float kDegreesToRadians = 0.017453292f;

ReactiveFleet* s_instance = nullptr;

// The running campaign's folder (empty without one): the mission's files lie there.
std::string CampaignDirectory()
{
    return SimHooks::session().campaignDirectory != nullptr ? SimHooks::session().campaignDirectory() : std::string();
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    return text.substr(first);
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// The awake asteroids, then the awake salvage, that were spawned to be topped up.
std::vector<Resource*> BoostableResources()
{
    std::vector<Resource*> out;
    if (universe == nullptr)
        return out;
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        for (Ent* ent : universe->getAwakeEntsOfType(type)) {
            auto* resource = dynamic_cast<Resource*>(ent);
            if (resource != nullptr && resource->canBeToppedUpByReactiveFleet())
                out.push_back(resource);
        }
    }
    return out;
}

}  // namespace

// ---- Reinforcement lists --------------------------------------------------------------------------

bool ReinforcementShipList::loadData(int32_t player, const std::vector<std::string>& allowed)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s/player%dreinforce.lua", CampaignDirectory().c_str(), player);
    LuaConfig config("reinforcements");
    if (config.LoadFile(path) && config.GetType("Reinforcements") == LuaConfig::LT_Table) {
        ForEachTypeEntry(config, "Reinforcements", "Weight", [&](const std::string& name, float weight) {
            const ShipStatic* type = ShipType(name);
            if (type == nullptr) {
                dbTracefAux("Reinforcement data for player %d, bad ship name %s", player, name.c_str());
                return;
            }
            const uint32_t id = Qv2Identify::GetEntStaticId(name);
            if (!allowed.empty() && std::none_of(allowed.begin(), allowed.end(), [id](const std::string& other) {
                    return Qv2Identify::GetEntStaticId(other) == id;
                }))
                return;
            ReinforcementShipType entry;
            entry.typeId = id;
            entry.name = name;
            entry.weight = weight;
            entry.score.addShip(type);
            m_types.push_back(entry);
        });
    }
    return !m_types.empty();
}

// ---- Resource slots -------------------------------------------------------------------------------

uint32_t ReactiveFleetResourceSlot::placeResource(uint32_t ru)
{
    if (placed || asteroidType == nullptr)
        return 0;
    placed = true;
    const uint32_t full = asteroidType->resourceValue;
    const uint32_t percent = ru >= full ? 100u : ru * 100u / full;
    Asteroid* made = SpawnAsteroidRandomRotationSpeed(asteroidType->name.c_str(), position, vector3::zero, orientation,
                                                      static_cast<int32_t>(percent), false);
    if (made == nullptr)
        return 0;
    const int32_t value = made->getResourceValue().Raw() >> 10;
    dbTracefAux("REACTIVE FLEET: Creating a new asteroid with %d RU", value);
    return static_cast<uint32_t>(std::max(value, 0));
}

// ---- The fleet ------------------------------------------------------------------------------------

bool ReactiveFleet::initialise()
{
    delete s_instance;
    s_instance = new ReactiveFleet();
    return true;
}

bool ReactiveFleet::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

ReactiveFleet* ReactiveFleet::instance() { return s_instance; }

// The level's slot stays even when the campaign lists no reinforcements for its player: the level
// scripts' marks must not hang on the campaign's files, and an empty list sends nobody.
void ReactiveFleet::addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position,
                                         float rx, float ry, float rz, const char* types)
{
    if (s_instance == nullptr)
        return;
    auto slot = std::make_unique<ReactiveFleetSlot>();
    slot->groupName = group != nullptr ? group : "";
    slot->despawn = despawn;
    slot->position = position;
    slot->orientation.MakeRotateXYZ(rx * kDegreesToRadians, ry * kDegreesToRadians, rz * kDegreesToRadians);
    slot->player = player;
    slot->types = types != nullptr ? types : "";
    std::vector<std::string> allowed;
    size_t start = 0;
    while (start <= slot->types.size()) {
        const size_t comma = slot->types.find(',', start);
        const std::string name =
            Trimmed(slot->types.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty() && ShipType(name) != nullptr)
            allowed.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    slot->reinforcements = std::make_unique<ReinforcementShipList>();
    slot->reinforcements->loadData(player, allowed);
    s_instance->m_shipSlots.push_back(std::move(slot));
}

void ReactiveFleet::addReactiveFleetResourceSlot(const char* asteroidType, const vector3& position, float rx, float ry,
                                                 float rz)
{
    if (s_instance == nullptr)
        return;
    auto slot = std::make_unique<ReactiveFleetResourceSlot>();
    slot->position = position;
    slot->orientation.MakeRotateXYZ(rx, ry, rz);
    slot->asteroidType = dynamic_cast<const ResourceStatic*>(
        staticGet(EntType::Asteroid, asteroidType != nullptr ? asteroidType : "", false));
    s_instance->m_resourceSlots.push_back(std::move(slot));
}

bool ReactiveFleet::scoreReferenceFleet(ReactiveFleetScore& out)
{
    const std::string path = CampaignDirectory() + "\\referencefleet.lua";
    if (!FilePath::FileExists(path.c_str()))
        return false;
    LuaConfig config("referencefleet");
    if (!config.LoadFile(path.c_str())) {
        dbFatalfAux("ReactiveFleet: Error reading the reference fleet %s, error details should be in QV2.log",
                    path.c_str());
        return false;
    }
    if (config.GetType("Fleet") != LuaConfig::LT_Table) {
        dbFatalfAux("ReactiveFleet: Could not find the 'Fleet' table in file %s", path.c_str());
        return false;
    }
    config.GetFloat("RUs", m_referenceRU, 0.0f);
    config.GetFloat("multiplierForExtraShips", m_multiplierForExtraShips, 1.0f);
    config.GetFloat("multiplierForExtraRU", m_multiplierForExtraRU, 1.0f);
    out = ReactiveFleetScore();
    ForEachTypeEntry(config, "Fleet", "Number", [&out](const std::string& name, float number) {
        const ShipStatic* type = ShipType(name);
        if (type == nullptr || !type->militaryUnit)
            return;
        ReactiveFleetScore one;
        one.addShip(type);
        out.add(one.scaled(static_cast<float>(static_cast<int32_t>(number))));
    });
    return true;
}

void ReactiveFleet::loadReactiveFleet()
{
    ReactiveFleetScore reference;
    if (universe == nullptr || !scoreReferenceFleet(reference))
        return;
    m_referenceScoreTotal = reference.cost;
    std::vector<ReactiveFleetScore> scores;
    for (uint32_t i = 0; i < universe->getPlayerCount(); ++i)
        scores.push_back(scorePlayersFleet(universe->getPlayer(static_cast<int32_t>(i))));
    const ReactiveFleetScore opponent = scores.empty() ? ReactiveFleetScore() : scores[0];
    const Player* first = universe->getPlayer(0);
    m_playerScoreTotal = opponent.cost;
    m_playerRU = first != nullptr ? static_cast<float>(first->getNumResourceUnits()) : 0.0f;
    // A reference fleet of no score makes every player at least as strong; a player with no fleet
    // at all is short of the whole reference.
    const float ratio = m_referenceScoreTotal > 0.0f ? m_playerScoreTotal / m_referenceScoreTotal : 1.0f;
    if (ratio < 1.0f) {
        raiseResourcesForPlayer(ratio > 0.0f ? m_playerScoreTotal / ratio - m_playerScoreTotal : m_referenceScoreTotal);
        return;
    }
    const float extraScore = (m_playerScoreTotal - m_referenceScoreTotal) * m_multiplierForExtraShips;
    const int32_t extraRU =
        static_cast<int32_t>(std::max(m_playerRU - m_referenceRU, 0.0f) * m_multiplierForExtraRU * 1024.0f);
    for (uint32_t i = 0; i < universe->getPlayerCount(); ++i) {
        Player* player = universe->getPlayer(static_cast<int32_t>(i));
        if (player == nullptr || Alliance::isAllied(static_cast<int32_t>(i)))
            continue;
        ReactiveFleetScore target = scores[i];
        target.cost += extraScore;
        createSquadronsForPlayer(player, target, scores[i], opponent);
        player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(extraRU), 1);
    }
}

void ReactiveFleet::createSquadronForPlayer(Player* player, const std::string& typeName, const ReactiveFleetSlot& slot)
{
    Squadron* squadron = EntFactory::instance()->createSquadron("Spawned By Reactive Fleet", typeName.c_str(),
                                                                player->m_playerIndex, 0);
    if (squadron == nullptr)
        return;
    Formation* formation = squadron->getFormations().empty() ? nullptr : squadron->getFormations()[0];
    if (formation != nullptr) {
        // stand-in: qv_sim_prevel (the legacy universe's search for free space round the slot, a
        // sphere of max(400, formation width × 1.3 × 0.5); until then the slot's own position)
        formation->setTransform(slot.position, slot.orientation);
        formation->setShipsToInitialPositions();
    }
    ENTGroupManager& groups = universe->getENTGroupManager();
    ENTGroup* group = groups.getENTGroup(slot.groupName.c_str());
    if (group == nullptr)
        group = groups.addENTGroup(slot.groupName.c_str());
    if (group != nullptr)
        group->addSquadronToENTGroup(squadron);
    squadron->rouse();
    if (slot.despawn)
        squadron->orderDespawnCommand(static_cast<uint32_t>(player->m_playerIndex), Command::CO_Internal);
    dbTracefAux("REACTIVE FLEET: Creating \"%s\", player %d \"%s\", entgroup \"%s\", slot at (%5.0f,%5.0f,%5.0f)",
                typeName.c_str(), player->m_playerIndex, Narrow(player->m_name).c_str(), slot.groupName.c_str(),
                slot.position.x, slot.position.y, slot.position.z);
}

void ReactiveFleet::raiseResourcesForPlayer(float ru)
{
    float left = ru;
    // A slot without a type never places anything: counting it free would draw for ever.
    size_t count = m_resourceSlots.size();
    while (count > 0 && left > 0.0f) {
        const size_t start = NextChoice() % count;
        ReactiveFleetResourceSlot* found = nullptr;
        for (size_t i = start; i < count; ++i) {
            ReactiveFleetResourceSlot* slot = m_resourceSlots[i].get();
            if (!slot->placed && slot->asteroidType != nullptr) {
                found = slot;
                break;
            }
        }
        // The scan does not wrap: past the last slot the filling is over.
        if (found == nullptr)
            break;
        const uint32_t asked = left < 4294967040.0f ? static_cast<uint32_t>(left) : 4294967040u;
        left -= static_cast<float>(found->placeResource(asked));
    }
    if (left <= 0.0f)
        return;
    const std::vector<Resource*> resources = BoostableResources();
    if (resources.empty())
        return;
    const int32_t each = static_cast<int32_t>(left / static_cast<float>(resources.size()) * 1024.0f);
    dbTracefAux("REACTIVE FLEET: Boosting %d resources with %d RU each", static_cast<int32_t>(resources.size()),
                each >> 10);
    for (Resource* resource : resources)
        resource->adjustResourceValue(QV2_Fixed<10>::FromRaw(each));
}
