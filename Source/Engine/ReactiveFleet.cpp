/*
 * Adapts a campaign level to the strength of the player's fleet, measured against a reference
 * fleet read from a file. The static add functions collect ship and resource slots in the instance
 * made by initialise; ship slots also need the facts from setCampaign. loadReactiveFleet then
 * compares the fleets: a weaker player gets extra resources, while a surplus first fills resource
 * slots flagged 0x10 and the remainder goes to ReinforceEnemies. createSquadronForPlayer puts one
 * reinforcement batch into the world at a ship slot. Both branches draw on the same resource
 * slots, and each slot is spent at most once.
 */
#include "Source/Engine/ReactiveFleet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ReactiveFleetReading.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The parts both editions share (ReactiveFleetReading.h).
using namespace ReactiveFleetReading;

constexpr float kDegreesToRadians = 0.017453292f;

ReactiveFleet* s_instance = nullptr;

ReactiveFleet::CampaignInfo& CampaignFacts()
{
    // Built at first use and separate from the instance, so the facts survive initialise and
    // shutdown until setCampaign replaces them.
    static ReactiveFleet::CampaignInfo info;
    return info;
}

matrix3 SlotOrientation(float rx, float ry, float rz)
{
    matrix3 m;
    m.MakeRotateXYZ(rx * kDegreesToRadians, ry * kDegreesToRadians, rz * kDegreesToRadians);
    return m;
}

}  // namespace

// ---- Reinforcement lists --------------------------------------------------------------------------

bool ReinforcementShipList::loadData(int32_t player, const std::vector<std::string>& allowed)
{
    const ReactiveFleet::CampaignInfo& campaign = ReactiveFleet::campaign();
    // An empty campaign name means there is no campaign to read from. The result is false then,
    // and also when no type remains in m_types; addReactiveFleetSlot drops the slot in both cases.
    if (campaign.name.empty())
        return false;
    char path[512];
    std::snprintf(path, sizeof path, "%s/player%dreinforce.lua", campaign.levelDirectory.c_str(), player);
    ReadReinforcements(path, player, allowed, m_types);
    return !m_types.empty();
}

// ---- Resource slots -------------------------------------------------------------------------------

int32_t ReactiveFleetResourceSlot::placeResource(int32_t amount, uint32_t)
{
    if (used || resourceStatic == nullptr)
        return 0;
    // The slot counts as spent from here on, even if nothing is spawned below, so the search in
    // raiseResourcesForPlayer passes over it.
    used = true;
    const int32_t value = static_cast<int32_t>(resourceStatic->resourceValue);
    // An amount of 250 against a value of 1000 spawns the resource 25 percent full; 1000 or more
    // spawns it full. A value of 0 with a non-negative amount takes the 100 branch, so there is no
    // division by zero.
    const int32_t percent = amount < value ? amount * 100 / value : 100;
    Resource* made = nullptr;
    const char* typeName = resourceStatic->name.c_str();
    if (type == EntType::Asteroid) {
        made = SpawnAsteroid(typeName, position, vector3::zero, orientation, vector3::zero, percent, true, false);
    } else if (type == EntType::Salvage) {
        made = SpawnSalvage(typeName, position, vector3::zero, orientation, vector3::zero, percent, true, false);
    } else if (type == EntType::DustCloud) {
        made = DustCloud::Spawn(dustCloudName.c_str(), typeName, position, vector3::zero, vector4(1, 1, 1, 1), 0.0f,
                                radius > 0.0f ? radius : 100.0f, percent, true, false);
    }
    if (made != nullptr)
        made->setScriptFlag(flags, true);
    dbTracefAux("REACTIVE FLEET: Creating a new asteroid with %d RU",
                made != nullptr ? made->getResourceValue().Whole() : 0);
    // The caller deducts a tenth of the static's maxhealth, cut to a whole number, whatever
    // percentage was spawned: 5000 gives 500.
    return static_cast<int32_t>(resourceStatic->maxhealth / 10.0f);
}

// ---- The fleet ------------------------------------------------------------------------------------

void ReactiveFleet::setCampaign(const CampaignInfo& info) { CampaignFacts() = info; }

const ReactiveFleet::CampaignInfo& ReactiveFleet::campaign() { return CampaignFacts(); }

// Reports its calls so that the start-up list's order can be followed.
// stand-in: none
bool ReactiveFleet::initialise()
{
    // Replacing the instance also discards the slots collected so far, so slots have to be added
    // after this call.
    delete s_instance;
    s_instance = new ReactiveFleet;
    return StandIn::succeeds("ReactiveFleet::initialise");
}

// stand-in: none
bool ReactiveFleet::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return StandIn::succeeds("ReactiveFleet::shutdown");
}

ReactiveFleet* ReactiveFleet::instance() { return s_instance; }

void ReactiveFleet::addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position,
                                         float rx, float ry, float rz, const char* types)
{
    if (s_instance == nullptr)
        return;
    const std::vector<std::string> allowed = AllowedTypes(types);
    auto list = std::make_unique<ReinforcementShipList>();
    // The list is loaded before the slot is built, so a stored slot starts with at least one
    // reinforcement type. The slot then owns the list.
    if (!list->loadData(player, allowed))
        return;
    auto slot = std::make_unique<ReactiveFleetSlot>();
    slot->groupName = group != nullptr ? group : "";
    slot->despawn = despawn;
    slot->position = position;
    slot->orientation = SlotOrientation(rx, ry, rz);
    slot->player = player;
    slot->types = types != nullptr ? types : "";
    slot->reinforcements = std::move(list);
    s_instance->m_shipSlots.push_back(std::move(slot));
}

void ReactiveFleet::addReactiveFleetResourceSlot(EntType type, const char* cloudName, const char* typeName,
                                                 const vector3& position, float rx, float ry, float rz,
                                                 uint32_t flags, uint32_t attribute, float radius)
{
    if (s_instance == nullptr)
        return;
    auto slot = std::make_unique<ReactiveFleetResourceSlot>();
    slot->position = position;
    slot->orientation = SlotOrientation(rx, ry, rz);
    slot->type = type;
    slot->resourceStatic = dynamic_cast<const ResourceStatic*>(staticGet(type, typeName != nullptr ? typeName : "", false));
    slot->dustCloudName = cloudName != nullptr ? cloudName : "";
    slot->flags = flags;
    slot->attribute = attribute;
    slot->radius = radius;
    s_instance->m_resourceSlots.push_back(std::move(slot));
}

std::string ReactiveFleet::referenceFleetPath() const
{
    const CampaignInfo& info = campaign();
    // The difficulty is part of the file name, so each one can have its own reference fleet: "2"
    // selects referencefleet2.lua.
    return info.levelDirectory + "\\referencefleet" + info.difficulty + ".lua";
}

bool ReactiveFleet::scoreReferenceFleet(ReactiveFleetScore& out)
{
    return ReadReferenceFleet(referenceFleetPath(), "QvNX.log", out, m_referenceRUs, m_multiplierForExtraShips,
                              m_multiplierForExtraRU);
}

void ReactiveFleet::loadReactiveFleet()
{
    ReactiveFleetScore reference;
    if (universe == nullptr || !scoreReferenceFleet(reference))
        return;
    m_referenceFleetSize = reference.cost;
    const std::vector<ReactiveFleetScore> scores = ScoreUniversePlayers();
    const Player* first = universe->getPlayer(0);
    // Only player 0 is weighed against the reference; without scores the fleet size counts as 0.
    m_playerFleetSize = scores.empty() ? 0.0f : scores[0].cost;
    m_playerRUs = first != nullptr ? static_cast<float>(first->getNumResourceUnits()) : 0.0f;
    const float ratio = StrengthRatio(m_playerFleetSize, m_referenceFleetSize);
    if (ratio < 1.0f) {
        // Mask 0 fills the unflagged slots first, and the boost spreads what they could not cover.
        // For a shortfall of 700 and one slot that deducts 500, 200 goes to the boost. A second
        // slot deducting 300 would leave -100, and the boost then does nothing.
        boostRemainingResources(raiseResourcesForPlayer(Shortfall(m_playerFleetSize, m_referenceFleetSize, ratio), 0));
        return;
    }
    // Only part of the surplus counts: with fleets of 3000 and 2000 and a multiplier of 0.5, 500
    // is offered to the slots flagged 0x10.
    const float left =
        raiseResourcesForPlayer((m_playerFleetSize - m_referenceFleetSize) * m_multiplierForExtraShips, 0x10);
    // The last slot can deduct more than was left, so a negative remainder is cut to 0 before it
    // reaches the enemies.
    const float leftover = std::max(left, 0.0f);
    // The gift is in 1/1024 units, the scale boostRemainingResources passes to FromRaw. With 1500
    // RU against 1000 and a multiplier of 0.5, 250 RU becomes 256000. Holding less than the
    // reference gives 0, not a negative gift.
    const int32_t gift =
        static_cast<int32_t>(std::max(m_playerRUs - m_referenceRUs, 0.0f) * m_multiplierForExtraRU * 1024.0f);
    ReinforceEnemies(*this, scores, leftover, gift);
}

void ReactiveFleet::createSquadronForPlayer(Player* player, const std::string& typeName, const ReactiveFleetSlot& slot)
{
    SquadronList made;
    EntFactory::instance()->createBatchSquadron("Spawned By Reactive Fleet", typeName.c_str(), player->m_playerIndex,
                                                0, made);
    if (made.size() == 0)
        return;
    Squadron* first = made[0];
    // A strike group is placed around its centre squadron, so that one's formation sets the space
    // needed. A lone squadron, or a group that names no centre, uses the first of the batch.
    Squadron* centre = first->m_strikeGroup != nullptr ? first->m_strikeGroup->getCentreSquadron(first) : first;
    if (centre == nullptr)
        centre = first;
    vector3 point = slot.position;
    if (centre->m_formation != nullptr && universe != nullptr) {
        // Half the formation's width plus 30 percent, and at least 400: a width of 1000 gives 650,
        // while 500 gives 325 and is raised to 400. `point` starts at the slot's position and
        // keeps it when no search is made.
        const float radius = std::max(centre->m_formation->getFormationWidth() * 1.3f * 0.5f, 400.0f);
        universe->FindEmptySpace(Collision::Sphere(slot.position, radius), point);
    }
    ENTGroup* group = universe->getENTGroupManager().addENTGroup(slot.groupName.c_str());
    const bool strikeGroup = first->m_strikeGroup != nullptr;
    // Members of a strike group each have a station, so the whole batch is placed; otherwise only
    // the first squadron goes through the loop.
    const size_t placed = strikeGroup ? made.size() : 1;
    for (size_t i = 0; i < placed; ++i) {
        Squadron* squadron = made[i];
        vector3 offset = vector3::zero;
        matrix3 orientation = slot.orientation;
        if (strikeGroup) {
            Squadron* station = squadron;
            StrikeGroup::getSquadronStation(squadron, station, offset);
            // The frame comes from the lead ship of the station squadron, or from the squadron's
            // own lead ship if that has none.
            const Ship* lead = station != nullptr && station->getLeadShip() != nullptr ? station->getLeadShip()
                                                                                      : squadron->getLeadShip();
            if (lead != nullptr) {
                // The station offset is relative to the lead ship, so its axes turn it into world
                // directions before it is added to `point`. The slot's own orientation therefore
                // applies only outside a strike group or when no lead ship is found.
                offset = offset * lead->getCoordSys();
                orientation = lead->getCoordSys();
            }
        }
        if (Formation* formation = squadron->m_formation) {
            // The formation moves first because the ships are then set to the positions it gives.
            formation->setPositionAndOrientation(point + offset, orientation);
            formation->setShipsToInitialPositions();
        }
        // Read after the ships have moved; earlier, the home location would be where the factory
        // created the squadron.
        if (const Ship* lead = squadron->getLeadShip())
            squadron->setLastHomeLoc(lead->getPosition(), lead->getCoordSys().GetRow(2));
        group->addSquadronToENTGroup(squadron);
        squadron->rouse();
        if (slot.despawn)
            squadron->orderDespawnCommand(player->m_playerIndex, Command::CO_Internal);
    }
    TraceReinforcement(typeName, player, slot);
}

float ReactiveFleet::raiseResourcesForPlayer(float amount, uint32_t mask)
{
    // The result is the amount still uncovered. It can be negative when the last slot deducted
    // more than was needed, so callers must allow for that.
    if (m_resourceSlots.empty() || amount <= 0.0f)
        return amount;
    const size_t count = m_resourceSlots.size();
    for (;;) {
        // A random start and a circular walk vary the choice yet look at each slot once per round:
        // with 5 slots and start 3 the order is 3, 4, 0, 1, 2. A round that finds nothing ends the
        // loop.
        const size_t start = NextChoice() % count;
        ReactiveFleetResourceSlot* found = nullptr;
        for (size_t step = 0; step < count; ++step) {
            ReactiveFleetResourceSlot* slot = m_resourceSlots[(start + step) % count].get();
            // Mask 0 means slots without any flags, not all slots. Another mask needs one common
            // bit: 0x10 accepts flags of 0x30 but not 0x20.
            const bool qualifies = mask == 0 ? slot->flags == 0 : (slot->flags & mask) != 0;
            if (qualifies && !slot->used) {
                found = slot;
                break;
            }
        }
        if (found == nullptr)
            break;
        amount -= static_cast<float>(found->placeResource(static_cast<int32_t>(amount), mask));
        if (amount <= 0.0f)
            break;
    }
    return amount;
}

float ReactiveFleet::boostRemainingResources(float amount)
{
    if (amount <= 0.0f || universe == nullptr)
        return amount;
    // The resources are gathered before any is changed, because the share depends on how many
    // qualify. Only awake ones are considered.
    std::vector<Resource*> resources;
    for (EntType type : {EntType::Asteroid, EntType::DustCloud, EntType::Nebula, EntType::Salvage}) {
        const Selection& awake = universe->getAwakeEntsOfType(type);
        for (uint32_t i = 0; i < awake.count(); ++i) {
            auto* resource = dynamic_cast<Resource*>(awake[i]);
            if (resource != nullptr && resource->canBeToppedUpByReactiveFleet())
                resources.push_back(resource);
        }
    }
    // With nothing to boost, the whole amount is handed back as unspent.
    if (resources.empty())
        return amount;
    // An equal share in fixed point with ten fraction bits: 1000 RU over 3 resources is 341333 raw
    // for each, which the trace shows as 333 after the shift.
    const int32_t each = static_cast<int32_t>(amount / static_cast<float>(resources.size()) * 1024.0f);
    for (Resource* resource : resources)
        resource->adjustResourceValue(QV2_Fixed<10>::FromRaw(each));
    dbTracefAux("REACTIVE FLEET: Boosting %d resources with %d RU each", static_cast<int32_t>(resources.size()),
                each >> 10);
    return 0.0f;
}

// The resource group registry: nothing fills it, so starting it is all there is to do.
// stand-in: none
bool rgmStartup()
{
    StandIn::record("rgmStartup");
    return true;
}
// stand-in: none
bool rgmShutdown()
{
    StandIn::record("rgmShutdown");
    ResourceGroupManager::release();
    return true;
}
