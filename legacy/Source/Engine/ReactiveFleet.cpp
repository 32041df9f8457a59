/*
 * Balances a campaign mission at level load by weighing the player's fleet against a reference
 * fleet. The level first registers ship and resource slots on the singleton through the static add
 * functions; loadReactiveFleet then scores both sides and takes one of two paths. A weaker player
 * gets asteroids in free resource slots and a boost of existing resources, while otherwise the
 * surplus in score and RUs goes to ReinforceEnemies. RU amounts are plain numbers in the slots and
 * fixed point with 1024 steps per RU where resources are adjusted.
 */
#include "Source/Engine/ReactiveFleet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleetReading.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The parts both editions share (ReactiveFleetReading.h).
using namespace ReactiveFleetReading;

constexpr float kDegreesToRadians = 0.017453292f;

// Null until initialise and again after shutdown; the static add functions do nothing while it is
// null.
ReactiveFleet* s_instance = nullptr;

// The running campaign's folder (empty without one): the mission's files lie there.
std::string CampaignDirectory()
{
    return SimHooks::session().campaignDirectory != nullptr ? SimHooks::session().campaignDirectory() : std::string();
}

// The awake asteroids, then the awake salvage, that were spawned to be topped up.
std::vector<Resource*> BoostableResources()
{
    std::vector<Resource*> out;
    if (universe == nullptr)
        return out;
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        for (Ent* ent : universe->getAwakeEntsOfType(type)) {
            // The cast drops whatever is not a resource, and the flag drops resources that must
            // keep their amount.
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
    ReadReinforcements(path, player, allowed, m_types);
    return !m_types.empty();
}

// ---- Resource slots -------------------------------------------------------------------------------

uint32_t ReactiveFleetResourceSlot::placeResource(uint32_t ru)
{
    if (placed || asteroidType == nullptr)
        return 0;
    // Set before the spawn, so each call from raiseResourcesForPlayer uses up one slot and its
    // loop must end, even when spawns fail.
    placed = true;
    const uint32_t full = asteroidType->resourceValue;
    // Whole percent, rounded down: 299 RUs asked of a type holding 1000 give 29. A type holding 0
    // takes the first branch, so there is no division by zero.
    const uint32_t percent = ru >= full ? 100u : ru * 100u / full;
    Asteroid* made = SpawnAsteroidRandomRotationSpeed(asteroidType->name.c_str(), position, vector3::zero, orientation,
                                                      static_cast<int32_t>(percent), false);
    if (made == nullptr)
        return 0;
    // The amount is read back from the asteroid, since rounding can make it differ from what was
    // asked; the shift drops the 10 fraction bits.
    const int32_t value = made->getResourceValue().Raw() >> 10;
    dbTracefAux("REACTIVE FLEET: Creating a new asteroid with %d RU", value);
    return static_cast<uint32_t>(std::max(value, 0));
}

// ---- The fleet ------------------------------------------------------------------------------------

bool ReactiveFleet::initialise()
{
    // A second start drops the old fleet with all its slots, so slots must be registered after
    // this call.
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
    slot->reinforcements = std::make_unique<ReinforcementShipList>();
    slot->reinforcements->loadData(player, AllowedTypes(types));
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
    return ReadReferenceFleet(CampaignDirectory() + "\\referencefleet.lua", "QV2.log", out, m_referenceRU,
                              m_multiplierForExtraShips, m_multiplierForExtraRU);
}

void ReactiveFleet::loadReactiveFleet()
{
    ReactiveFleetScore reference;
    // The reference is read first, because the RUs and multipliers used below belong to it;
    // without one the mission stays as the level made it.
    if (universe == nullptr || !scoreReferenceFleet(reference))
        return;
    m_referenceScoreTotal = reference.cost;
    const std::vector<ReactiveFleetScore> scores = ScoreUniversePlayers();
    const Player* first = universe->getPlayer(0);
    m_playerScoreTotal = scores.empty() ? 0.0f : scores[0].cost;
    m_playerRU = first != nullptr ? static_cast<float>(first->getNumResourceUnits()) : 0.0f;
    const float ratio = StrengthRatio(m_playerScoreTotal, m_referenceScoreTotal);
    // Only the fleet scores choose the path: a player with a weak fleet but many RUs is still
    // helped, and the enemies then get nothing.
    if (ratio < 1.0f) {
        raiseResourcesForPlayer(Shortfall(m_playerScoreTotal, m_referenceScoreTotal, ratio));
        return;
    }
    const float extraScore = (m_playerScoreTotal - m_referenceScoreTotal) * m_multiplierForExtraShips;
    // Counted in 1024ths of an RU: 3000 RUs against a reference of 1000 with a multiplier of 0.5
    // give 1000 RUs, or 1024000. A player below the reference gives 0, not a negative amount.
    const int32_t extraRU =
        static_cast<int32_t>(std::max(m_playerRU - m_referenceRU, 0.0f) * m_multiplierForExtraRU * 1024.0f);
    ReinforceEnemies(*this, scores, extraScore, extraRU);
}

// The squadron is set in the free sphere of max(400, formation width x 1.3 x 0.5) nearest the slot.
void ReactiveFleet::createSquadronForPlayer(Player* player, const std::string& typeName, const ReactiveFleetSlot& slot)
{
    Squadron* squadron = EntFactory::instance()->createSquadron("Spawned By Reactive Fleet", typeName.c_str(),
                                                                player->m_playerIndex, 0);
    if (squadron == nullptr)
        return;
    Formation* formation = squadron->getFormations().empty() ? nullptr : squadron->getFormations()[0];
    if (formation != nullptr) {
        // A width of 1000 gives a radius of 650; a width of 500 would give 325 and is raised to
        // 400.
        const float radius = std::max(400.0f, formation->getFormationWidth() * 1.3f * 0.5f);
        // Starts at the slot, so the formation has a defined place even if the search writes none.
        vector3 at = slot.position;
        universe->FindEmptySpace(Collision::Sphere(slot.position, radius), at);
        // The formation must be moved before its ships are set to their places in it.
        formation->setTransform(at, slot.orientation);
        formation->setShipsToInitialPositions();
    }
    ENTGroupManager& groups = universe->getENTGroupManager();
    ENTGroup* group = groups.getENTGroup(slot.groupName.c_str());
    // The first squadron for a group name creates the group; later ones with that name join it.
    if (group == nullptr)
        group = groups.addENTGroup(slot.groupName.c_str());
    if (group != nullptr)
        group->addSquadronToENTGroup(squadron);
    // Roused only once it is placed and grouped, and before the despawn order is given.
    squadron->rouse();
    if (slot.despawn)
        squadron->orderDespawnCommand(static_cast<uint32_t>(player->m_playerIndex), Command::CO_Internal);
    TraceReinforcement(typeName, player, slot);
}

void ReactiveFleet::raiseResourcesForPlayer(float ru)
{
    float left = ru;
    // A slot without a type never places anything: counting it free would draw for ever.
    size_t count = m_resourceSlots.size();
    while (count > 0 && left > 0.0f) {
        // With 4 slots and a start of 2, only slots 2 and 3 are looked at in this pass. If both
        // are used up, the filling ends although 0 or 1 may be free, and the remainder goes to the
        // boost below.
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
        // The limit is the largest float below 2 to the power of 32; converting a larger one to
        // uint32_t would be undefined.
        const uint32_t asked = left < 4294967040.0f ? static_cast<uint32_t>(left) : 4294967040u;
        // Only what the asteroid really holds is taken off, so a failed spawn leaves the amount
        // unchanged for the next slot.
        left -= static_cast<float>(found->placeResource(asked));
    }
    if (left <= 0.0f)
        return;
    const std::vector<Resource*> resources = BoostableResources();
    if (resources.empty())
        return;
    // An equal share in 1024ths of an RU: 100 RUs over 3 resources give 34133 each, which the
    // trace shows as 33. The empty list was ruled out above, so the division is defined.
    const int32_t each = static_cast<int32_t>(left / static_cast<float>(resources.size()) * 1024.0f);
    dbTracefAux("REACTIVE FLEET: Boosting %d resources with %d RU each", static_cast<int32_t>(resources.size()),
                each >> 10);
    for (Resource* resource : resources)
        resource->adjustResourceValue(QV2_Fixed<10>::FromRaw(each));
}
