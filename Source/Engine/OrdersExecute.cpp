// Order execution: where an order becomes simulation state, inside the simulation step, on every
// peer alike. Each body ends by calling the execution hook (SimHooks::session().orderExecuted), through which
// the tools and tests watch what ran. The owner checks and common steps are in OrderExecution.h.
#include <cfloat>
#include <list>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/OrderExecution.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"

namespace OrderExecution {

SquadronList ownedSquadrons(const SquadronList& squadrons, uint32_t player)
{
    SquadronList owned(SquadronList::SL_Transient);
    for (Squadron* squadron : squadrons) {
        if (ownedBy(squadron, player))
            owned.push_back_no_find(squadron);
    }
    return owned;
}

void split(const SquadronList& squadrons, bool split)
{
    if (split)
        StrikeGroup::splitFromParentStrikeGroups(squadrons);
}

void alone(Squadron* squadron)
{
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
        StrikeGroup::groupAlone(squadron->m_strikeGroupMember, nullptr);
}

void requestDestination(SquadronList& squadrons, const Destination& destination)
{
    DestinationFormation::DestinationInfo request;
    request.player = static_cast<uint8_t>(destination.player);
    request.target = destination.target;
    request.attackMove = destination.attackMove;
    request.looped = destination.looped;
    request.kind = destination.kind;
    request.squadrons = &squadrons;
    request.split = destination.split;
    request.preview = destination.preview;
    request.origin = destination.origin;
    request.destination = destination.points;
    request.pointCount = destination.pointCount;
    DestinationFormation::ResolvePositions(&request);
}

}  // namespace OrderExecution

using OrderExecution::Destination;
using OrderExecution::GroupedSquadron;
using OrderExecution::actingPlayer;
using OrderExecution::alone;
using OrderExecution::group;
using OrderExecution::kMaxJobsPerOrder;
using OrderExecution::ownedBuildQueue;
using OrderExecution::ownedBy;
using OrderExecution::ownedShipHold;
using OrderExecution::ownedSquadrons;
using OrderExecution::requestDestination;

namespace {

// The largest finite float: damage that nothing survives.
constexpr float kLethalDamage = FLT_MAX;

bool inAwakeList(Ent* ent) { return universe != nullptr && universe->getAwakeEnts().has(ent); }

// The objects' ids, in order: what an earlier object's death removes is then found gone.
std::vector<EntID> idsOf(const Selection& objects)
{
    std::vector<EntID> ids;
    ids.reserve(objects.size());
    for (const Ent* ent : objects)
        ids.push_back(ent->getEntID());
    return ids;
}

// Channel + i while it stays at or below 31.
template <class Target>
void updateShaderValues(Target* target, uint32_t first, uint32_t count, const float* values)
{
    for (uint32_t i = 0; i < count && first + i <= 31; ++i)
        target->setShaderProp(first + i, values[i]);
}

// The player's listed squadrons after the split step (always, or as the order's flag says), each
// given its command by `give`, flying alone first when asked.
template <class Give>
void eachOwnedSquadron(const SquadronListOrderBase& order, bool splitAlways, bool flyAlone, Give give)
{
    const SquadronList owned = ownedSquadrons(order.squadrons, order.player);
    OrderExecution::split(owned, splitAlways || order.split);
    for (Squadron* squadron : owned) {
        if (flyAlone)
            alone(squadron);
        give(squadron);
    }
}

// The same over the grouping step: each squadron with its offset from its cluster's centre.
template <class Give>
void eachGroupedSquadron(const SquadronListOrderBase& order, bool flyAlone, Give give)
{
    const SquadronList owned = ownedSquadrons(order.squadrons, order.player);
    OrderExecution::split(owned, order.split);
    for (const GroupedSquadron& grouped : group(owned)) {
        if (flyAlone)
            alone(grouped.squadron);
        give(grouped.squadron, grouped.offset);
    }
}

// Capture and salvage-capture orders both install the capture entry point, which picks the kind
// the ship can do.
void executeCapture(const SquadronList2SelectionBase& order)
{
    eachOwnedSquadron(order, false, true, [&order](Squadron* squadron) {
        squadron->orderCaptureCommand(order.targets, order.player, Command::CO_Order);
    });
}

// The unit vector along v; (0, 0, 1) for the zero vector.
vector3 unitOr001(vector3 v)
{
    if (v.length() == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    return v.normalize();
}


}  // namespace

// ----- squadron lists -----

void HaltOrder::Execute() const
{
    SquadronList owned = ownedSquadrons(squadrons, player);
    OrderExecution::split(owned, split);
    for (Squadron* squadron : owned)
        squadron->orderIdleCommand(player, Command::CO_Order);
    executeHook(*this);
}

namespace {

// The move's destination request: executed, or only previewed for the local interface.
void RequestMove(const MoveOrder& order, bool preview)
{
    SquadronList owned = ownedSquadrons(order.squadrons, order.getPlayer());
    Destination request;
    request.player = order.getPlayer();
    request.kind = DestinationFormation::DestinationInfo::Kind_Move;
    request.split = order.split;
    request.attackMove = order.attackMove;
    request.origin = &order.origin;
    request.points = &order.destination;
    request.preview = preview;
    requestDestination(owned, request);
}

}  // namespace

void MoveOrder::Execute() const
{
    RequestMove(*this, false);
    executeHook(*this);
}

// The same request as the execution, marked as the interface's: the resolver returns at once, so
// nothing changes (and the execution hook is not called: nothing executed).
void MoveOrder::DoProxyUI() const { RequestMove(*this, true); }

void RotateOrder::Execute() const
{
    const vector3 direction = unitOr001(facePoint - position);
    for (Squadron* squadron : ownedSquadrons(squadrons, player))
        squadron->orderRotateCommand(direction, position, player, Command::CO_Order);
    executeHook(*this);
}

void MoveToEntOrder::Execute() const
{
    const Ent* object = target.getEntPtr();
    if (object != nullptr && !object->isZombie()) {
        SquadronList owned = ownedSquadrons(squadrons, player);
        Destination request;
        request.player = player;
        request.target = target;
        request.kind = DestinationFormation::DestinationInfo::Kind_MoveToEnt;
        request.split = split;
        request.origin = &origin;
        request.points = &offset;
        requestDestination(owned, request);
    }
    executeHook(*this);
}

void MoveWaypointOrder::Execute() const
{
    if (!points.empty()) {
        const SquadronList owned = ownedSquadrons(squadrons, player);
        OrderExecution::split(owned, split);
        // The command keeps a start past the path's end at its last point.
        for (Squadron* squadron : owned)
            squadron->orderWaypointMoveCommand(player, points, forward, static_cast<uint32_t>(initialIndex), looped, false,
                                               EntID(), Command::CO_Order);
    }
    executeHook(*this);
}

void MoveTempWaypointOrder::Execute() const
{
    if (!points.empty()) {
        SquadronList owned = ownedSquadrons(squadrons, player);
        Destination request;
        request.player = player;
        request.target = target;
        request.kind = DestinationFormation::DestinationInfo::Kind_Waypoints;
        request.split = split;
        request.attackMove = attackMove;
        request.looped = looped;
        request.points = points.data();
        request.pointCount = static_cast<uint32_t>(points.size());
        requestDestination(owned, request);
    }
    executeHook(*this);
}

void HyperspaceOrder::Execute() const
{
    SquadronList owned = ownedSquadrons(squadrons, player);
    OrderExecution::split(owned, split);
    if (offMap) {
        for (Squadron* squadron : owned)
            squadron->orderOffMapHyperspaceCommand(player, Command::CO_Internal, true);
    } else {
        Destination request;
        request.player = player;
        request.kind = DestinationFormation::DestinationInfo::Kind_Hyperspace;
        request.split = split;
        request.origin = &origin;
        request.points = &destination;
        requestDestination(owned, request);
    }
    executeHook(*this);
}


// A squadron of a strike group attacks from its station in the group, so only free squadrons
// take their offset from their cluster's centre.
void AttackOrder::Execute() const
{
    eachGroupedSquadron(*this, false, [this](Squadron* squadron, const vector3& offset) {
        squadron->orderAttackCommand(targets, player, Command::CO_Order, false, specialAttack,
                                     squadron->m_strikeGroup != nullptr ? vector3::zero : offset, false);
    });
    executeHook(*this);
}

void KamikazeOrder::Execute() const
{
    eachOwnedSquadron(*this, false, false, [this](Squadron* squadron) {
        squadron->orderAttackCommand(targets, player, Command::CO_Order, false, false, vector3::zero, true);
    });
    executeHook(*this);
}

void ResourceOrder::Execute() const
{
    eachOwnedSquadron(*this, false, true,
                      [this](Squadron* squadron) { squadron->orderResourceCommand(targets, player, Command::CO_Order); });
    executeHook(*this);
}

void GuardOrder::Execute() const
{
    eachGroupedSquadron(*this, false, [this](Squadron* squadron, const vector3& offset) {
        squadron->orderGuardCommand(targets, player, Command::CO_Order, offset);
    });
    executeHook(*this);
}

void RepairOrder::Execute() const
{
    eachGroupedSquadron(*this, true, [this](Squadron* squadron, const vector3& offset) {
        squadron->orderRepairCommand(targets, player, Command::CO_Order, offset);
    });
    executeHook(*this);
}

void CaptureOrder::Execute() const
{
    executeCapture(*this);
    executeHook(*this);
}

void SalCapOrder::Execute() const
{
    executeCapture(*this);
    executeHook(*this);
}

// A squadron waiting to retire gives that up to dock instead.
void DockOrder::Execute() const
{
    eachOwnedSquadron(*this, false, false, [this](Squadron* squadron) {
        if (squadron->m_pInactiveCommand != nullptr && squadron->m_pInactiveCommand->getCommandType() == COMMAND_Retire)
            squadron->removeInactiveCommand();
        squadron->orderDockCommand(target, player, Command::CO_Order, false, false, false, false, -1);
    });
    executeHook(*this);
}

void ParadeOrder::Execute() const
{
    eachOwnedSquadron(*this, false, false,
                      [this](Squadron* squadron) { squadron->orderParadeCommand(target, player, Command::CO_Order, 0); });
    executeHook(*this);
}

void SalvageOrder::Execute() const
{
    eachOwnedSquadron(*this, false, true,
                      [this](Squadron* squadron) { squadron->orderSalvageCommand(target, player, Command::CO_Order); });
    executeHook(*this);
}

void HyperspaceViaGateOrder::Execute() const
{
    eachOwnedSquadron(*this, false, false, [this](Squadron* squadron) {
        squadron->orderHyperspaceViaGateCommand(target, player, Command::CO_Order);
    });
    executeHook(*this);
}

// The first listed squadron and the target ship's squadron form a gate together, each the other's
// partner. Both must be the player's: a gate needs its two ships, so with either missing nothing
// is ordered.
void FormHyperspaceGateOrder::Execute() const
{
    const Ship* partnerShip = target.getShipPtr();
    Squadron* partner = partnerShip != nullptr ? partnerShip->getSquadron() : nullptr;
    const SquadronList owned = ownedSquadrons(squadrons, player);
    if (partner != nullptr && ownedBy(partner, player) && !owned.empty()) {
        Squadron* first = *owned.begin();
        StrikeGroup::splitFromParentStrikeGroups(owned);
        first->orderFormHyperspaceGateCommand(partner, player, Command::CO_Order);
        partner->orderFormHyperspaceGateCommand(first, player, Command::CO_Order);
    }
    executeHook(*this);
}

// The k-th squadron leaves k ticks after the first, so a group does not launch into itself.
void LaunchOrder::Execute() const
{
    float delay = 0.0f;
    eachOwnedSquadron(*this, false, false, [this, &delay](Squadron* squadron) {
        squadron->orderLaunchCommand(target, player, Command::CO_Order, false, delay);
        delay += UniverseUpdatePeriod;
    });
    executeHook(*this);
}

void RetireOrder::Execute() const
{
    eachOwnedSquadron(*this, true, false,
                      [this](Squadron* squadron) { squadron->orderRetireCommand(player, Command::CO_Order); });
    executeHook(*this);
}

void DeSpawnOrder::Execute() const
{
    eachOwnedSquadron(*this, true, false,
                      [this](Squadron* squadron) { squadron->orderDespawnCommand(player, Command::CO_Order); });
    executeHook(*this);
}

void CustomOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player))
        squadron->orderCustomCommand(target, player, Command::CO_Order);
    executeHook(*this);
}

void CloakOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        CloakManager* cloak = squadron->m_ship != nullptr ? squadron->m_ship->getCloakManager() : nullptr;
        if (cloak == nullptr)
            continue;
        if (on)
            cloak->activateCloaking();
        else
            cloak->shutDownCloaking();
    }
    executeHook(*this);
}

void DefenseFieldOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        DefenseFieldManager* field = squadron->m_ship != nullptr ? squadron->m_ship->getDefenseFieldManager() : nullptr;
        if (field == nullptr)
            continue;
        if (on)
            field->activateField();
        else
            field->shutDownField(false);
    }
    executeHook(*this);
}

// The field is laid out level: forward runs from the corner towards the face point in the
// horizontal plane, and the box spans from the corner to the extent point.
void LayMinesOrder::Execute() const
{
    const SquadronList owned = ownedSquadrons(squadrons, player);
    if (!owned.empty()) {
        StrikeGroup::splitFromParentStrikeGroups(owned);
        const vector3 forward = unitOr001(vector3(facePoint.x - corner.x, 0.0f, facePoint.z - corner.z));
        const vector3 right = unitOr001(vector3(forward.z, 0.0f, -forward.x));
        matrix3 orientation;
        const vector3 rows[3] = {right, vector3(0.0f, 1.0f, 0.0f), forward};
        for (int row = 0; row < 3; ++row) {
            orientation(row, 0) = rows[row].x;
            orientation(row, 1) = rows[row].y;
            orientation(row, 2) = rows[row].z;
        }
        std::list<std::list<vector3>> fields;
        LayMinesCommand::getPointsFromCuboidFor(orientation, corner, extentPoint - corner,
                                                static_cast<uint32_t>(owned.size()), fields);
        auto points = fields.begin();
        for (Squadron* squadron : owned) {
            if (points == fields.end())
                break;
            squadron->orderLayMinesCommand(*points, player, Command::CO_Order);
            ++points;
        }
    }
    executeHook(*this);
}

// Bit 0x10 keeps the tactics; bit 0x20 sets the stance, on the strike groups the squadrons form and
// on those of them in no group.
void SetTacticsOrder::Execute() const
{
    const SquadronList owned = ownedSquadrons(squadrons, player);
    if ((tacticsWord & 0x10u) == 0) {
        for (Squadron* squadron : owned)
            squadron->setTactics(static_cast<SquadronTactics>(tacticsWord & 0xFu));
    }
    if ((tacticsWord & 0x20u) != 0) {
        const auto stance = static_cast<int32_t>((tacticsWord >> 8) & 0xFu);
        std::vector<StrikeGroup*> groups;
        StrikeGroup::convertSquadronListIntoStrikeGroups(owned, groups);
        if (!groups.empty()) {
            for (Squadron* squadron : owned) {
                if (squadron->m_strikeGroupLayout == -1)
                    squadron->setStance(static_cast<SquadronStance>(stance));
            }
            for (StrikeGroup* strikeGroup : groups)
                strikeGroup->setStance(stance);
        }
    }
    executeHook(*this);
}

// Squadrons already in a strike group re-form: a speech of the last listed ship says so (no
// speaker when that ship's squadron was in no group); otherwise the new group is announced.
void FormStrikeGroupOrder::Execute() const
{
    SquadronList owned = ownedSquadrons(squadrons, player);
    bool anyInGroup = false;
    const Ship* speaker = nullptr;
    for (const Squadron* squadron : owned) {
        if (squadron->m_ship == nullptr)
            continue;
        anyInGroup = anyInGroup || squadron->m_strikeGroup != nullptr;
        speaker = squadron->m_strikeGroup != nullptr ? squadron->m_ship : nullptr;
    }
    StrikeGroup::splitFromParentStrikeGroups(owned);
    const SGFormation* formation = StrikeGroupFormationManager::getInstance()->getSGFormation(formationIndex);
    StrikeGroup* formed = formation != nullptr ? StrikeGroup::formStrikeGroupFrom(owned, formation->getName()) : nullptr;
    if (GameEventSys* events = GameEventSys::Instance()) {
        Player* acting = actingPlayer(player);
        if (anyInGroup)
            events->PublishEvent(GameEvent_SpecialSpeech(acting, 7, speaker));
        else
            events->PublishEvent(GameEvent_StrikeGroupFormed(acting, formed));
    }
    executeHook(*this);
}

void LeaveStrikeGroupOrder::Execute() const
{
    SquadronList owned = ownedSquadrons(squadrons, player);
    const Ship* speaker = StrikeGroup::leave(owned, leaveOption, -1);
    GameEventSys* events = GameEventSys::Instance();
    if (speaker != nullptr && events != nullptr)
        events->PublishEvent(GameEvent_SpecialSpeech(speaker->getPlayerOwner(), 6, speaker));
    executeHook(*this);
}

void SetRallyPointOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        ShipHold* hold = squadron->getLeadShip() != nullptr ? squadron->getLeadShip()->getShipHold() : nullptr;
        if (hold == nullptr)
            continue;
        if (target.getEntPtr() != nullptr)
            hold->setRallyObject(target);
        else
            hold->setRallyPoint(rallyPoint);
    }
    executeHook(*this);
}

// Mission scripts send shader values for the look of a group of ships, whoever owns them: no owner
// check. The values change how the ships are drawn, never how they fly.
void ShaderDataOrder::Execute() const
{
    const uint32_t n = count < kMaxValues ? count : kMaxValues;
    for (Squadron* squadron : squadrons) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship == nullptr)
            continue;
        if (channel <= 31)
            updateShaderValues(ship, channel, n, values);
        if (subsystemMask != 0) {
            const uint32_t first = channel >= 32 ? channel - 32u : channel;
            for (SubSystem* subsystem : ship->getSubSystems()) {
                const SubSystemStatic* type = subsystem != nullptr ? subsystem->getSubSystemStatic() : nullptr;
                if (subsystemMask == -1 || (type != nullptr && type->typeStringId == static_cast<uint32_t>(subsystemMask)))
                    updateShaderValues(subsystem, first, n, values);
            }
        }
    }
    executeHook(*this);
}

// ----- one object -----

void BuildOrder::Execute() const
{
    if (BuildQueue* queue = ownedBuildQueue(object, player)) {
        Ent* replaced = replaceTarget.getEntPtr();
        if (replaced != nullptr && replaced->getEntType() == EntType::SubSystem && ownedBy(replaced, player)) {
            static_cast<SubSystem*>(replaced)->Retire(true);
            queue->ForceUpdateOfWhatJobsCanBeDone();
        }
        const int32_t jobs = count < kMaxJobsPerOrder ? count : kMaxJobsPerOrder;
        for (int32_t i = 0; i < jobs; ++i) {
            if (add)
                queue->addJobToBuildQueue(buildItem, false, false, nullptr, false);
            else if (!queue->cancelBuildJob(buildItem, false))
                break;
        }
    }
    executeHook(*this);
}

void PauseQueueOrder::Execute() const
{
    if (BuildQueue* queue = ownedBuildQueue(object, player))
        queue->toggleQueuePause(buildType);
    executeHook(*this);
}

void PauseBuildJobOrder::Execute() const
{
    if (BuildQueue* queue = ownedBuildQueue(object, player))
        queue->toggleQueueJobPause(jobId);
    executeHook(*this);
}

void MoveToTopOfBuildQueue::Execute() const
{
    if (BuildQueue* queue = ownedBuildQueue(object, player))
        queue->moveJobToTop(jobIndex, false);
    executeHook(*this);
}

void ToggleAutoLaunchOrder::Execute() const
{
    if (ShipHold* hold = ownedShipHold(object, player)) {
        if (hold->m_autoLaunch == ShipHoldLaunch)
            hold->m_autoLaunch = ShipHoldStayDockedUpToLimit;
        else if (hold->m_autoLaunch == ShipHoldStayDockedUpToLimit || hold->m_autoLaunch == ShipHoldStayDockedAlways)
            hold->m_autoLaunch = ShipHoldLaunch;
        hold->m_uiStayDocked = hold->m_autoLaunch != ShipHoldLaunch;
    }
    executeHook(*this);
}

// ----- a selection -----

void ScuttleOrder::Execute() const
{
    for (const EntID& id : idsOf(objects)) {
        Ent* ent = id.getEntPtr();
        if (ent == nullptr || ent->getEntType() != EntType::Ship || !inAwakeList(ent))
            continue;
        auto* ship = static_cast<Ship*>(ent);
        const Squadron* squadron = ship->getSquadron();
        if (!ship->isCurrentlyAble(AB_Scuttle) || ship->isDead() || ship->isInHyperspace() || ship->isSleeping() ||
            squadron == nullptr || squadron->isInHyperspace() || !ownedBy(ship, player))
            continue;
        ship->takeDamage(kLethalDamage, nullptr, 0, Ent::RD_Scuttle, false);
        ship->setScuttleRadiusDamage(true);
    }
    executeHook(*this);
}

void RetireSubSystemsOrder::Execute() const
{
    for (const EntID& id : idsOf(objects)) {
        Ent* ent = id.getEntPtr();
        if (ent != nullptr && ent->getEntType() == EntType::SubSystem && inAwakeList(ent) && ownedBy(ent, player))
            static_cast<SubSystem*>(ent)->Retire(false);
    }
    executeHook(*this);
}

// ----- research -----

void ResearchOrder::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->m_ResearchManager.StartResearch(researchItem, 0.0f, false);
    executeHook(*this);
}

void CancelResearchOrder::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->m_ResearchManager.CancelResearch(researchItem, false);
    executeHook(*this);
}

void MoveToTopOfResearchQueue::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->m_ResearchManager.MoveResearchToTop(researchItem, false);
    executeHook(*this);
}

void PauseResearchOrder::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->m_ResearchManager.togglePaused();
    executeHook(*this);
}

// ----- the game -----

void SurrenderOrder::Execute() const
{
    Player* acting = actingPlayer(player);
    if (acting != nullptr && acting->m_playerAlive) {
        // The awake ships first, then the sleeping ones, by id: a death may take other ships along.
        std::vector<EntID> ships = idsOf(acting->getAwakeShips());
        const std::vector<EntID> sleeping = idsOf(acting->getSleepingShips());
        ships.insert(ships.end(), sleeping.begin(), sleeping.end());
        for (const EntID& id : ships) {
            if (Ent* ship = id.getEntPtr())
                ship->takeDamage(kLethalDamage, static_cast<WeaponFire*>(nullptr));
        }
    }
    executeHook(*this);
}

void AllianceOrder::Execute() const
{
    Alliance::instance()->processOrder(action, player, otherPlayer, 0, nullptr);
    executeHook(*this);
}

// A negative amount gives nothing (the wire carries a signed count). Only the giver's own
// squadrons go.
void AllianceTransferOrder::Execute() const
{
    const SquadronList owned = ownedSquadrons(ships, player);
    const uint32_t units = amount > 0 ? static_cast<uint32_t>(amount) : 0u;
    Alliance::instance()->processOrder(4, player, otherPlayer, units, &owned);
    executeHook(*this);
}
