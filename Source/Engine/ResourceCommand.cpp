#include "Source/Engine/ResourceCommand.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

// The kinds a harvester looks for, in the order they are gathered.
constexpr EntType kGatherOrder[4] = {EntType::Asteroid, EntType::DustCloud, EntType::Nebula, EntType::Salvage};

bool IsResourceKind(EntType kind)
{
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud ||
           kind == EntType::Nebula;
}

Ship* ShipOrNull(Ent* ent) { return ent != nullptr ? ent->getShipPtr() : nullptr; }

// The "Resource" tuning, or its defaults before the tuning file is read.
const ITweak::ResourceTweaks& Tuning()
{
    static const ITweak::ResourceTweaks defaults = {2000u,   0.5f,  0.2f,   3000.0f, 6000.0f, 100.0f * 100.0f,
                                                   50.0f * 50.0f, 200.0f, 500.0f, 1.0f / 100.0f, 800.0f,
                                                   20.0f,   45.0f};
    return ITweak::i() != nullptr ? ITweak::i()->Resource : defaults;
}

const SaveData kRows[4] = {
    SaveRow::Kind("m_resourceTarget", QV_SAVE_OFFSET(ResourceCommand, m_resourceTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_resourcingSalvage", QV_SAVE_OFFSET(ResourceCommand, m_resourcingSalvage), 1, 1, SDF_Determ),
    SaveRow::Custom("m_resourceTargetList", QV_SAVE_OFFSET(ResourceCommand, m_resourceTargetList), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_firstTime", QV_SAVE_OFFSET(ResourceCommand, m_firstTime), 1, 1, SDF_Determ),
};

}  // namespace

ResourceCommand::ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin), m_speechTimer(-Tuning().speechWaitTime)
{
    commandTargetIds(targets, m_resourceTargetList);
}

void ResourceCommand::cleanUpCommand()
{
    if (m_pSquadron == nullptr)
        return;
    Ship* ship = m_pSquadron->getLeadShip();
    auto* target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr());
    if (target != nullptr && ship != nullptr)
        target->unRegisterInterest(ship);
    m_resourceTarget = EntID();
    Command::cleanUpCommand();
    if (ship == nullptr || universe == nullptr)
        return;
    for (EntType kind : kGatherOrder) {
        for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
            auto* resource = static_cast<Resource*>(ent);
            resource->unRegisterInterest(ship);
            resource->unRegisterShip(ship);
        }
    }
    if (auto* holder = dynamic_cast<EntWithMesh*>(ship->getWhatWeAreLatchedTo()))
        holder->unLatchObject(ship);
}

bool ResourceCommand::canBeInterrupted(CommandType, Command* newCommand)
{
    auto* other = dynamic_cast<ResourceCommand*>(newCommand);
    if (other == nullptr)
        return true;
    const std::vector<EntID>& named = other->m_resourceTargetList;
    const bool namesTarget = std::find(named.begin(), named.end(), m_resourceTarget) != named.end();
    if (!named.empty() && !namesTarget)
        return true;
    m_resourceTargetList = named;
    m_firstTime = other->m_firstTime;
    m_speechTimer = -Tuning().speechWaitTime;
    return false;
}

ResourceCommand::ResourceCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool ResourceCommand::update(float) { return finishAtFirstUpdate("ResourceCommand::update"); }

bool ResourceCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ResourceCommand", kRows); }

bool ResourceCommand::restore(SaveGameData* data) { return restoreWith(data, "ResourceCommand", kRows); }

Ent* ResourceCommand::getBestTarget(Squadron* squadron)
{
    Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return nullptr;
    Ship* dockShip = ShipOrNull(DockCommand::getClosestShipToDockWith(ship, 0, false, -1));
    return getBestTarget(false, ship, dockShip);
}

Resource* ResourceCommand::getBestTarget(bool limitDistance, Ship* ship, Ship* dockShip)
{
    if (ship == nullptr)
        return nullptr;
    Selection candidates(1u << SF_Unwatched);
    for (EntType kind : kGatherOrder)
        findInterestingResources(candidates, kind, limitDistance, ship, ship->getPosition(),
                                 Tuning().MaxDistancetoNewRU);
    return static_cast<Resource*>(candidates.minElement(CompareResources(ship, dockShip)));
}

void ResourceCommand::findInterestingResources(Selection& out, EntType kind, bool limitDistance, Ship*,
                                               const vector3& centre, float maxDistance)
{
    if (universe == nullptr || !IsResourceKind(kind))
        return;
    const float limit = maxDistance * maxDistance;
    for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
        const auto* resource = static_cast<const Resource*>(ent);
        if (resource->isEmpty() || resource->getTotalNumberOfResourcingSpaces() < 1)
            continue;
        if (limitDistance && (ent->getPosition() - centre).lengthSquared() > limit)
            continue;
        out.push_back_no_find(ent);
    }
}

void ResourceCommand::getExtraResources(Selection& resources, Ship* ship)
{
    if (ship == nullptr || resources.empty())
        return;
    vector3 centre;
    resources.getAveragePosition(&centre);
    Selection found(1u << SF_Unwatched);
    for (EntType kind : kGatherOrder)
        findInterestingResources(found, kind, true, ship, centre, Tuning().initialExtraResourcesDistance);
    for (Ent* ent : found)
        resources.push_back(ent);
}

bool ResourceCommand::resourceEmpty(const Ent* ent)
{
    if (ent == nullptr || !IsResourceKind(ent->getEntType()))
        return true;
    return static_cast<const Resource*>(ent)->isEmpty();
}

bool ResourceCommand::resourceUnlatchable(const Ent* ent)
{
    if (ent == nullptr || !IsResourceKind(ent->getEntType()))
        return true;
    return static_cast<const Resource*>(ent)->getTotalNumberOfResourcingSpaces() == 0;
}

// CompareResources -----------------------------------------------------------------------------

int32_t CompareResources::score(const Resource& resource) const
{
    const float distance = m_ship != nullptr ? (resource.getPosition() - m_ship->getPosition()).length() : 0.0f;
    const uint32_t similar = Tuning().similarDistance;
    const int64_t band = similar != 0 ? static_cast<int64_t>(static_cast<uint32_t>(distance) / similar) : 0;
    const auto& interested = const_cast<Resource&>(resource).getShipsInterestedInMe();
    const int64_t value =
        band + static_cast<int64_t>(interested.count()) + 1 - resource.getTotalNumberOfResourcingSpaces();
    return value < 0 ? 0 : static_cast<int32_t>(value);
}

int32_t CompareResources::directionBand(const Resource& resource) const
{
    const vector3 d = directionOrForward(m_dockShip->getPosition() - m_ship->getPosition());
    const vector3 u = directionOrForward(resource.getPosition() - m_dockShip->getPosition());
    float cosine = dot(u, d);
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    const auto band = static_cast<int32_t>(std::floor(fmACos(cosine) / (3.14159265f * 0.5f)));
    return band > 2 ? 2 : band;
}

bool CompareResources::Compare(const Ent& candidate, const Ent& best) const
{
    const auto& a = static_cast<const Resource&>(candidate);
    const auto& b = static_cast<const Resource&>(best);
    // A salvage hauler stays on salvage, a miner on rocks, once past its first choice.
    const Squadron* squadron = m_ship != nullptr ? m_ship->getSquadron() : nullptr;
    const auto* command =
        squadron != nullptr ? dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource)) : nullptr;
    if (command != nullptr && !command->m_firstTime) {
        const bool aMatches = a.isHaulingResource() == command->m_resourcingSalvage;
        const bool bMatches = b.isHaulingResource() == command->m_resourcingSalvage;
        if (aMatches != bMatches)
            return aMatches;
    }
    // Salvage every space of which is taken loses.
    if (a.isHaulingResource() && a.getNumberOfFreeResourcingSpaces() <= 0)
        return false;
    if (b.isHaulingResource() && b.getNumberOfFreeResourcingSpaces() <= 0)
        return true;
    const int32_t scoreA = score(a);
    const int32_t scoreB = score(b);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    // One that can fill the hold beats one that cannot.
    if (m_ship != nullptr) {
        const QV2_Fixed<10> room = QV2_Fixed<10>(m_ship->getResourceCapacity()) - m_ship->getResources();
        const bool aEnough = a.getResourceValue() >= room;
        const bool bEnough = b.getResourceValue() >= room;
        if (aEnough != bEnough)
            return aEnough;
    }
    if (m_dockShip == nullptr || m_ship == nullptr)
        return a.getID() < b.getID();
    const int32_t bandA = directionBand(a);
    const int32_t bandB = directionBand(b);
    if (bandA != bandB)
        return bandA < bandB;
    return (a.getPosition() - m_ship->getPosition()).lengthSquared() <
           (b.getPosition() - m_ship->getPosition()).lengthSquared();
}

void ResourceCommand::resourcingDone()
{
    StandIn::record("ResourceCommand::resourcingDone", m_resourceTarget.getID());
    ++m_resourcingDoneCalls;
}

bool ResourceCommand::dock(bool)
{
    Squadron* squadron = getSquadron();
    Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return false;
    Ent* dockShip = DockCommand::getClosestShipToDockWith(ship, 0, false, -1);
    if (dockShip == nullptr)
        return false;
    const int32_t player = ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->m_playerIndex : -1;
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(dockShip->getEntID(), player, CO_Internal, false, false, false, false, -1);
    return true;
}
