// What each order does when it runs on a simulation step, for the player its header names. Every
// peer runs the same orders on the same state, so nothing here reads anything but deterministic
// state (positions from getPositionDtrm and the formations). An order acts only on what its player
// owns (squadrons, builders, carriers, selections, transfers), checked alike on every peer through
// OrderExecution.h, so a peer cannot order another's fleet. Every body ends in the session's watch
// of executed orders.
#include <cfloat>
#include <cmath>
#include <list>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/OrderExecution.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/matrix3.h"

namespace OrderExecution {

// Filters without changing the order's own list and keeps its sequence. That sequence matters to
// callers that take the first entry, such as the hyperspace gate order, so every peer must see the
// same one. The result is empty when the player owns none of the squadrons.
SquadronList ownedSquadrons(const SquadronList& squadrons, uint32_t player)
{
    SquadronList owned;
    for (Squadron* squadron : squadrons) {
        if (ownedBy(squadron, player))
            owned.push_back_no_find(squadron);
    }
    return owned;
}

}  // namespace OrderExecution

using OrderExecution::actingPlayer;
using OrderExecution::ownedBy;
using OrderExecution::ownedShip;
using OrderExecution::ownedShipHold;
using OrderExecution::ownedSquadrons;

namespace {

// The origin passed with the squadron commands below; the one exception is the off-map hyperspace,
// which passes CO_Internal instead.
constexpr Command::CommandOrigin kOrder = Command::CO_Order;
const vector3 kUp(0.0f, 1.0f, 0.0f);
const vector3 kAhead(0.0f, 0.0f, 1.0f);
// Damage no ship survives.
constexpr float kLethal = FLT_MAX;

// The horizontal direction from one point to another, (0, 0, 1) when they share x and z.
vector3 HorizontalHeading(const vector3& from, const vector3& to)
{
    // Height is dropped before the length is taken, so the heading stays level however steep the
    // move is: from (0, 0, 0) to (3, 50, 4) gives (0.6, 0, 0.8).
    vector3 heading(to.x - from.x, 0.0f, to.z - from.z);
    // Must come before normalize, since a zero vector has no direction. A purely vertical move
    // ends here too.
    if (heading.lengthSquared() == 0.0f)
        return kAhead;
    heading.normalize();
    return heading;
}

// The squadrons of the order its player owns, split from their strike groups when the order asks
// (or always).
SquadronList OwnedAndSplit(const SquadronListOrderBase& order, bool splitAlways)
{
    // Ownership is settled first, so that only the acting player's squadrons are ever split from
    // their groups. Callers that test getStrikeGroup afterwards see the state after the split.
    SquadronList owned = ownedSquadrons(order.squadrons, order.player);
    if (order.split || splitAlways)
        StrikeGroup::splitFromParentStrikeGroups(owned);
    return owned;
}

// Calls `give` once for each owned squadron, in list order. The split is finished for the whole
// list before the first call, so no squadron gets its command while a later one is still waiting
// to be split.
template <class Give>
void EachOwned(const SquadronListOrderBase& order, bool splitAlways, Give give)
{
    const SquadronList owned = OwnedAndSplit(order, splitAlways);
    for (Squadron* squadron : owned)
        give(squadron);
}

// The grouped orders (attack, guard, repair): each squadron with its offset from the mean of its
// cluster round the mean of the whole list.
template <class Give>
void EachGrouped(const SquadronListOrderBase& order, Give give)
{
    // The offsets are computed from the owned squadrons alone; squadrons of other players in the
    // list do not shift the mean.
    const SquadronList owned = OwnedAndSplit(order, false);
    for (const OrderExecution::GroupedSquadron& entry : OrderExecution::group(owned))
        give(entry.squadron, entry.offset);
}

// Null for a squadron without ships, so callers must test the result.
Ship* FirstShip(const Squadron& squadron) { return squadron.count() > 0 ? squadron.getFirstShip() : nullptr; }

void Kill(Ent* ent) { ent->takeDamage(kLethal, nullptr, 0, Ent::RD_Damage); }

}  // namespace

// ----- group destinations -----

void GenerateSquadDestinations(const SquadronList& squadrons, const vector3& origin, const vector3& destination,
                               const vector3& heading, std::vector<SquadInfo>& out, int32_t spacing)
{
    // Two independent results are joined here: stations for the whole list at the destination, and
    // groups by starting place. They are matched by squadron pointer. Entries are appended to
    // `out`, which is not cleared, and they come out group by group rather than in list order.
    std::vector<DestinationFormation::SquadronPosition> stations;
    DestinationFormation::Generate(squadrons, destination, heading, kUp, stations,
                                   static_cast<DestinationFormation::Spacing>(spacing));
    std::vector<std::vector<Squadron*>> groups;
    GroupifySquadrons::GenerateGroups(origin, squadrons, groups);
    for (const std::vector<Squadron*>& group : groups) {
        // Guards the division by the group's size below.
        if (group.empty())
            continue;
        // `a` becomes the mean starting position of the group. Each squadron must have at least
        // one formation, because front() is called without a check here and again below.
        vector3 a = vector3::zero;
        for (const Squadron* squadron : group)
            a += squadron->getFormations().front()->getPosition();
        a = a * (1.0f / static_cast<float>(group.size()));
        std::vector<SquadInfo> planned;
        vector3 b = vector3::zero;
        for (const DestinationFormation::SquadronPosition& station : stations) {
            // Stations of other groups are passed over; each group picks its own out of the full
            // set, in the order the stations were generated.
            if (std::find(group.begin(), group.end(), station.squadron) == group.end())
                continue;
            SquadInfo info;
            info.squadron = station.squadron;
            info.destination = station.position;
            info.currentPosition = station.squadron->getFormations().front()->getPosition();
            planned.push_back(info);
            b += station.position;
        }
        // The second guard against dividing by zero: a group none of whose squadrons was given a
        // station adds nothing to `out`.
        if (planned.empty())
            continue;
        // The group's travel direction: from the mean of its stations back to where it starts.
        vector3 d = a - b * (1.0f / static_cast<float>(planned.size()));
        // The two means can coincide, for example when a group is told to gather where it already
        // stands; any fixed unit vector then serves as the line of travel.
        if (d.lengthSquared() == 0.0f)
            d = kAhead;
        else
            d.normalize();
        // Needs the finished `d`, which depends on every station of the group, so this cannot be
        // merged into the loop that fills `planned`.
        for (SquadInfo& info : planned) {
            const vector3 toStation = info.destination - info.currentPosition;
            // Compares squares, so the limit is a distance of 1000; at exactly 1000 the squadron
            // flies straight to its station.
            if (toStation.lengthSquared() > 1000000.0f) {
                // A far squadron first lines up with its station on the group's line of travel, so
                // that the group arrives side by side.
                vector3 step = toStation;
                step.normalize();
                // `p` lies 1000 along the direct path, and its projection on the line through the
                // station along `d` is the via point. Two squadrons at (0, 0, 0) and (2000, 0, 0)
                // with stations (900, 0, 5000) and (1100, 0, 5000) give d = (0, 0, -1). For the
                // first, p is about (177, 0, 984) and the via point (900, 0, 984): already at its
                // station's x, with only the forward leg left.
                const vector3 p = info.currentPosition + step * 1000.0f;
                info.via = true;
                info.viaPoint = info.destination + d * dot(p - info.destination, d);
            }
            out.push_back(info);
        }
    }
}

// Plans for the order's list as it stands, with no ownership filter and no split, and issues no
// command. The heading is written even when the list is empty.
void MoveOrder::GenerateDestinations(vector3& heading, std::vector<SquadInfo>& out) const
{
    heading = HorizontalHeading(origin, destination);
    GenerateSquadDestinations(squadrons, origin, destination, heading, out, 0);
}

// ----- moves -----

void MoveOrder::Execute() const
{
    // One squadron goes to the exact destination without a plan; two or more get stations. The
    // count is taken after the ownership filter, so a long list with one owned squadron takes the
    // single path.
    const SquadronList owned = OwnedAndSplit(*this, false);
    if (owned.size() == 1) {
        Squadron* squadron = *owned.begin();
        const Ent* first = squadron->count() > 0 ? squadron->m_Ships[0] : nullptr;
        // The type is checked before the cast to Ship. A lone squadron that is empty or whose
        // first member is not a ship gets no command.
        if (first != nullptr && first->getEntType() == EntType::Ship) {
            const ShipStatic* type = static_cast<const Ship*>(first)->getShipStatic();
            // The hop is measured from the order's origin, not from the squadron's present
            // position, and includes height. With a range of 100, a move from (0, 0, 0) to (60, 0,
            // 80) is exactly 100 long and still slides.
            const float slide = type != nullptr ? type->slideMoveRange : 100.0f;
            const vector3 heading = HorizontalHeading(origin, destination);
            // A short hop slides there without turning.
            if ((destination - origin).length() > slide)
                squadron->orderMoveCommand(destination, heading, player, attackMove, kOrder);
            else
                squadron->orderMoveCommand(destination, player, attackMove, kOrder);
        }
    } else if (!owned.empty()) {
        const vector3 heading = HorizontalHeading(origin, destination);
        std::vector<SquadInfo> plan;
        // Strike groups are planned like the rest, so they take up stations although the loop
        // below sends them to the common destination instead of their own.
        GenerateSquadDestinations(owned, origin, destination, heading, plan, 0);
        for (const SquadInfo& info : plan) {
            // A strike group spreads its members itself.
            if (info.squadron->getStrikeGroup() != nullptr)
                info.squadron->orderMoveCommand(destination, player, attackMove, kOrder);
            else if (info.via)
                info.squadron->orderMoveCommand(info.viaPoint, info.destination, heading, player, attackMove, kOrder);
            else
                info.squadron->orderMoveCommand(info.destination, heading, player, attackMove, kOrder);
        }
    }
    // Stands outside the branches so that the watch also sees an order that moved nobody. An early
    // return added above would skip it; the same holds for the other bodies here.
    executeHook(*this);
}

void MoveToEntOrder::Execute() const
{
    // The handle is resolved when the order runs, not when it was given. If the target has died,
    // is not a ship or is a zombie, nothing happens at all, not even the split.
    Ent* ent = target.getAliveEntPtr();
    if (ent != nullptr && ent->getEntType() == EntType::Ship && !ent->isZombie()) {
        const SquadronList owned = OwnedAndSplit(*this, false);
        // Read once, so that all the stations and offsets below refer to the same target position.
        const vector3 at = ent->getPosition();
        const vector3 heading = HorizontalHeading(origin, at);
        std::vector<SquadInfo> plan;
        GenerateSquadDestinations(owned, origin, at + offset, heading, plan, 1);
        for (const SquadInfo& info : plan) {
            // The plan holds world positions, while the command takes an offset from the target.
            // With the target at (100, 0, 0) and a station at (100, 0, 50), r is (0, 0, 50). The
            // via point, in contrast, is passed on as a world position.
            const vector3 r = info.destination - at;
            if (!info.via || info.squadron->getStrikeGroup() != nullptr)
                info.squadron->orderMoveToEntCommand(target, r, player, kOrder);
            else
                info.squadron->orderMoveToEntCommand(target, r, info.viaPoint, player, kOrder);
        }
    }
    executeHook(*this);
}

void MoveWaypointOrder::Execute() const
{
    // A path without points moves nobody.
    if (!points.empty()) {
        // Each squadron gets the same points, with no station of its own; the orders that keep the
        // squadrons' places are the planned moves and the temporary waypoint order.
        EachOwned(*this, false, [&](Squadron* squadron) {
            squadron->orderWaypointMoveCommand(player, points, first, startIndex, second, false, kOrder, EntID());
        });
    }
    executeHook(*this);
}

void MoveTempWaypointOrder::Execute() const
{
    const SquadronList owned = OwnedAndSplit(*this, false);
    if (!points.empty() && !owned.empty()) {
        vector3 centre;
        // This order carries no origin, so the mean position of the owned squadrons takes its
        // place. The average is taken only after the empty list has been ruled out.
        owned.getAveragePositionDtrm(centre);
        const vector3& p0 = points.front();
        const vector3 heading = HorizontalHeading(centre, p0);
        std::vector<SquadInfo> plan;
        GenerateSquadDestinations(owned, centre, p0, heading, plan, 1);
        matrix3 m0;
        DestinationFormation::getCoordSys(centre, p0, m0);
        for (const SquadInfo& info : plan) {
            // The squadron's place in the group, in the first leg's frame, kept in every leg's.
            const vector3 o = info.destination - p0;
            // Dot products with the rows of the frame turn the world offset into coordinates along
            // its axes; the path loop reverses this by scaling each leg's rows with them and
            // adding the results.
            const vector3 local(dot(m0.GetRow(0), o), dot(m0.GetRow(1), o), dot(m0.GetRow(2), o));
            std::vector<vector3> path;
            // The first leg runs from `centre` to `p0`, the same pair that built `m0`, so with
            // unit rows at right angles the first path point is the squadron's planned station
            // again. Later legs run between the order's own points, not the shifted ones, so every
            // squadron turns by the same frames.
            vector3 previous = centre;
            for (const vector3& point : points) {
                matrix3 leg;
                DestinationFormation::getCoordSys(previous, point, leg);
                path.push_back(point + leg.GetRow(0) * local.x + leg.GetRow(1) * local.y + leg.GetRow(2) * local.z);
                previous = point;
            }
            // The plan's via points are not used here; the path itself leads the squadron, from
            // index 0. `target` goes along as a handle.
            info.squadron->orderWaypointMoveCommand(player, path, true, 0, false, false, kOrder, target);
        }
    }
    executeHook(*this);
}

void HyperspaceOrder::Execute() const
{
    const SquadronList owned = OwnedAndSplit(*this, false);
    // The off-map jump ignores destination and origin and needs no stations. The branch for a jump
    // on the map leaves out the empty list before generating any.
    if (offMap) {
        for (Squadron* squadron : owned)
            squadron->orderOffMapHyperspaceCommand(player, Command::CO_Internal, true);
    } else if (!owned.empty()) {
        const vector3 heading = HorizontalHeading(origin, destination);
        std::vector<DestinationFormation::SquadronPosition> stations;
        DestinationFormation::Generate(owned, destination, heading, kUp, stations, DestinationFormation::Spacing_Centre);
        for (const DestinationFormation::SquadronPosition& station : stations)
            station.squadron->orderHyperspaceCommand(station.position, heading, kUp, player, kOrder);
    }
    executeHook(*this);
}

void HaltOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderIdleCommand(player, kOrder); });
    executeHook(*this);
}

// ----- grouped orders -----

void AttackOrder::Execute() const
{
    EachGrouped(*this, [&](Squadron* squadron, const vector3& offset) {
        // A squadron still in a strike group after the split attacks with no offset; guard and
        // repair pass the group offset in both cases.
        const vector3 own = squadron->getStrikeGroup() != nullptr ? vector3::zero : offset;
        squadron->orderAttackCommand(targets, player, kOrder, false, specialAttack, own);
    });
    executeHook(*this);
}

void GuardOrder::Execute() const
{
    EachGrouped(*this, [&](Squadron* squadron, const vector3& offset) {
        squadron->orderGuardCommand(targets, player, kOrder, offset);
    });
    executeHook(*this);
}

void RepairOrder::Execute() const
{
    EachGrouped(*this, [&](Squadron* squadron, const vector3& offset) {
        squadron->orderRepairCommand(targets, player, kOrder, offset);
    });
    executeHook(*this);
}

// ----- one command a squadron -----

void DockOrder::Execute() const
{
    // The target is passed on as a handle and not looked up here, so a target that has vanished
    // does not keep the squadrons from being split and commanded. The other orders of this section
    // that have a target work the same way.
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderDockCommand(target, player, kOrder, false); });
    executeHook(*this);
}

void ResourceOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderResourceCommand(targets, player, kOrder); });
    executeHook(*this);
}

void LaunchOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderLaunchCommand(target, player, kOrder); });
    executeHook(*this);
}

void ParadeOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderParadeCommand(target, player, kOrder, 0); });
    executeHook(*this);
}

void CaptureOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderCaptureCommand(target, player, kOrder); });
    executeHook(*this);
}

void SalvageOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderSalvageCommand(target, player, kOrder); });
    executeHook(*this);
}

void HyperspaceViaGateOrder::Execute() const
{
    EachOwned(*this, false, [&](Squadron* squadron) { squadron->orderHyperspaceViaGateCommand(target, player, kOrder); });
    executeHook(*this);
}

void RetireOrder::Execute() const
{
    // Splits whatever the order's flag says, so that the listed squadrons leave their strike
    // groups before the command and members that were not listed are not given it.
    EachOwned(*this, true, [&](Squadron* squadron) { squadron->orderRetireCommand(player, kOrder); });
    executeHook(*this);
}

void DeSpawnOrder::Execute() const
{
    EachOwned(*this, true, [&](Squadron* squadron) { squadron->orderDespawnCommand(player, kOrder); });
    executeHook(*this);
}

void FormHyperspaceGateOrder::Execute() const
{
    // The gate needs two ends, and both must belong to the acting player. The whole owned list is
    // split, but only its first squadron is paired with the partner, and each of the two is told
    // about the other.
    const Ship* partner = ownedShip(target, player);
    if (partner != nullptr && partner->getSquadron() != nullptr) {
        const SquadronList owned = OwnedAndSplit(*this, true);
        if (!owned.empty()) {
            Squadron* first = *owned.begin();
            Squadron* other = partner->getSquadron();
            first->orderFormHyperspaceGateCommand(other, player, kOrder);
            other->orderFormHyperspaceGateCommand(first, player, kOrder);
        }
    }
    executeHook(*this);
}

// The mine field is a box round the centre, facing the facing point across the ground plane and
// reaching to the corner; its points are dealt out, one list per squadron.
void LayMinesOrder::Execute() const
{
    const SquadronList owned = OwnedAndSplit(*this, true);
    if (!owned.empty()) {
        // The facing point's height is ignored, so the box stays upright. When that point lies
        // straight above or below the centre, the box faces (0, 0, 1).
        vector3 forward(facePoint.x - centre.x, 0.0f, facePoint.z - centre.z);
        forward = forward.length() == 0.0f ? vector3(0.0f, 0.0f, 1.0f) : forward.normalize();
        // A quarter turn of `forward` in the ground plane: (0, 0, 1) gives (1, 0, 0). It is
        // already of unit length, because `forward` is.
        const vector3 right(forward.z, 0.0f, -forward.x);
        const vector3 rows[3] = {right, vector3(0.0f, 1.0f, 0.0f), forward};
        matrix3 axes;
        for (int row = 0; row < 3; ++row) {
            axes(row, 0) = rows[row].x;
            axes(row, 1) = rows[row].y;
            axes(row, 2) = rows[row].z;
        }
        std::list<std::list<vector3>> fields;
        // `corner - centre` is the extent relative to the centre, in world axes; the orientation
        // goes separately in `axes`, whose rows are right, up and forward.
        LayMinesCommand::getPointsFromCuboidFor(axes, centre, corner - centre, static_cast<uint32_t>(owned.size()), fields);
        auto points = fields.begin();
        for (Squadron* squadron : owned) {
            // There may be fewer lists than squadrons; those left over get no command.
            if (points == fields.end())
                break;
            squadron->orderLayMinesCommand(*points, player, kOrder);
            ++points;
        }
    }
    executeHook(*this);
}

// ----- squadron state -----

void SetTacticsOrder::Execute() const
{
    // The orders that only change a squadron's state take the owned list directly. They do not
    // look at the split flag, so strike groups stay whole.
    for (Squadron* squadron : ownedSquadrons(squadrons, player))
        squadron->setTactics(static_cast<SquadronTactics>(tacticsWord));
    executeHook(*this);
}

void KamikazeOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        // Only a squadron that is attacking at this moment is affected; the order starts no attack
        // of its own. The command type must be checked before the cast.
        Command* command = squadron->getActiveCommand();
        if (command != nullptr && command->getCommandType() == LCOMMAND_Attack)
            static_cast<AttackCommand*>(command)->kamikaze();
    }
    executeHook(*this);
}

void CloakOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        for (Ship* ship : squadron->getShips()) {
            // Sets a state rather than toggling it, so a mixed selection ends up alike. Ships
            // without a cloak manager are passed over.
            if (CloakManager* cloak = ship->getCloakManager())
                on ? cloak->activateCloaking() : cloak->shutDownCloaking();
        }
    }
    executeHook(*this);
}

void DefenseFieldOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        for (Ship* ship : squadron->getShips()) {
            if (DefenseFieldManager* field = ship->getDefenseFieldManager())
                on ? field->activateField() : field->shutDownField(false);
        }
    }
    executeHook(*this);
}

void SetRallyPointOrder::Execute() const
{
    // Decided once for all ships. An object that has died by the time the order runs makes every
    // hold fall back to `rallyPoint`.
    const bool toObject = target.getAliveEntPtr() != nullptr;
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        for (Ship* ship : squadron->getShips()) {
            if (ShipHold* hold = ship->getShipHold())
                toObject ? hold->setRallyObject(target) : hold->setRallyPoint(rallyPoint);
        }
    }
    executeHook(*this);
}

void SensorPingOrder::Execute() const
{
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        Ship* lead = squadron->getLeadShip();
        Player* owner = lead != nullptr ? lead->getPlayerOwner() : nullptr;
        if (owner == nullptr)
            continue;
        // The fixed-point value has 10 fraction bits, hence the factor 1024: a cost of 2.5 becomes
        // raw 2560. Anything finer than 1/1024 is cut off.
        const QV2_Fixed<10> cost = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(lead->getSensorPingCost() * 1024.0f));
        // The balance is read again for each squadron, after earlier ones have paid, so with funds
        // for two pings the third squadron in the list is skipped.
        if (owner->getNumResourceUnitsFixedPoint() < cost)
            continue;
        const std::vector<Ship*> ships = squadron->getShips();
        // All or nothing: one ship that cannot ping holds back its whole squadron, and a squadron
        // without ships never counts as able.
        bool able = !ships.empty();
        for (const Ship* ship : ships)
            able = able && ship->isCurrentlyAble(AB_SensorPing);
        if (!able)
            continue;
        bool pinged = false;
        for (Ship* ship : ships) {
            if (SensorPingManager* ping = ship->getSensorPingManager()) {
                ping->onPing();
                pinged = true;
            }
        }
        // Charged once a squadron, however many of its ships pinged, and not at all when none has
        // a ping manager.
        if (pinged)
            owner->decreaseResourceUnits(cost);
    }
    executeHook(*this);
}

// ----- strike groups -----

void FormStrikeGroupOrder::Execute() const
{
    const SquadronList owned = ownedSquadrons(squadrons, player);
    // Has to be found before the split below, which takes the squadrons out of the groups this
    // search looks for. It is the lead ship of the first squadron that was already in a strike
    // group.
    Ship* speaker = nullptr;
    for (Squadron* squadron : owned) {
        if (squadron->count() > 0 && squadron->getLeadShip() != nullptr && squadron->getStrikeGroup() != nullptr) {
            speaker = squadron->getLeadShip();
            break;
        }
    }
    StrikeGroup::splitFromParentStrikeGroups(owned);
    StrikeGroup* group =
        StrikeGroup::formStrikeGroupFrom(owned, StrikeGroupFormationManager::getInstance()->getFormationNameFromID(formationIndex));
    Player* owner = actingPlayer(player);
    if (GameEventSys* events = GameEventSys::Instance()) {
        // At most one event goes out: regrouping squadrons speak, and the formed event is kept for
        // a group made entirely of squadrons that had none.
        if (speaker != nullptr)
            events->PublishEvent(GameEvent_SpecialSpeech(owner, 7, speaker));
        else if (group != nullptr)
            events->PublishEvent(GameEvent_StrikeGroupFormed(owner, group));
    }
    executeHook(*this);
}

void LeaveStrikeGroupOrder::Execute() const
{
    bool spoke = false;
    for (Squadron* squadron : ownedSquadrons(squadrons, player)) {
        squadron->removeFromStrikeGroup();
        squadron->resetCommand();
        Ship* first = FirstShip(*squadron);
        // One line of speech for the whole order, from the first squadron that has a ship; empty
        // squadrons still leave their group but cannot speak.
        if (!spoke && first != nullptr) {
            spoke = true;
            if (GameEventSys* events = GameEventSys::Instance())
                events->PublishEvent(GameEvent_SpecialSpeech(squadron->getPlayerOwner(), 6, first));
        }
    }
    executeHook(*this);
}

void AddToStrikeGroupOrder::Execute() const
{
    const SquadronList owned = OwnedAndSplit(*this, true);
    // Looked up after the split, so the pointer cannot be made stale by what the split does to
    // existing groups. The split takes place even when the id finds no group.
    if (StrikeGroup* group = universe != nullptr ? universe->findStrikeGroup(strikeGroupId) : nullptr) {
        for (Squadron* squadron : owned) {
            // Membership is recorded on both sides, in the squadron and in the group, so the two
            // calls belong together.
            squadron->addToStrikeGroup(group);
            group->addSquadron(squadron);
        }
    }
    executeHook(*this);
}

// ----- builders and carriers -----

void BuildOrder::Execute() const
{
    // Adding carries the type to build, cancelling the job's id.
    if (BuildQueue* queue = OrderExecution::ownedBuildQueue(object, player)) {
        if (add)
            queue->addJobToBuildQueue(item, false, false, retireTarget.getAliveEntPtr() != nullptr);
        else
            queue->cancelBuildJob(item, false);
    }
    executeHook(*this);
}

void ToggleAutoLaunchOrder::Execute() const
{
    // The new value depends on the state when the order runs: any setting other than
    // ShipHoldLaunch becomes ShipHoldLaunch, and two such orders in a row leave a hold that was
    // launching as it was.
    if (ShipHold* hold = ownedShipHold(object, player))
        hold->setAutoLaunch(hold->getAutoLaunch() == ShipHoldLaunch ? ShipHoldStayDockedUpToLimit : ShipHoldLaunch);
    executeHook(*this);
}

void PauseQueueOrder::Execute() const
{
    if (BuildQueue* queue = OrderExecution::ownedBuildQueue(object, player))
        queue->toggleQueuePause(buildType);
    executeHook(*this);
}

void MoveToTopOfBuildQueue::Execute() const
{
    if (BuildQueue* queue = OrderExecution::ownedBuildQueue(object, player))
        queue->moveJobToTop(jobIndex, false);
    executeHook(*this);
}

// ----- selections -----

void ScuttleOrder::Execute() const
{
    // The conditional yields a temporary, whose life the reference extends to the end of the
    // function. `awake` is therefore a snapshot that the kills below do not alter.
    const std::vector<Ent*>& awake = universe != nullptr ? universe->getAwakeEnts() : std::vector<Ent*>();
    for (uint32_t i = 0; i < objects.count(); ++i) {
        Ent* ent = objects[i];
        if (ent == nullptr || ent->getEntType() != EntType::Ship || !ownedBy(ent, player))
            continue;
        if (std::find(awake.begin(), awake.end(), ent) == awake.end())
            continue;
        auto* ship = static_cast<Ship*>(ent);
        // The filters run from type and ownership to state: the ship must be awake, able to
        // scuttle, and neither dead, asleep nor in hyperspace, itself or through its squadron. A
        // ship that fails one is skipped and the rest go on.
        const uint32_t flags = ship->getDeterministicFlags();
        if (!ship->isCurrentlyAble(AB_Scuttle) || (flags & (Ent::DF_Dead | Ent::DF_InHyperspace | Ent::DF_Sleeping)) != 0)
            continue;
        if (ship->getSquadron() != nullptr && ship->getSquadron()->isInHyperspace())
            continue;
        Kill(ship);
    }
    executeHook(*this);
}

// A subsystem is filed in none of the universe's lists (its hardpoint owns it), so one is still in
// the simulation when an awake ship carries it. The listed pointer is only compared, never followed,
// until it is found there: a subsystem removed since the order was given may be gone.
static SubSystem* carriedSubSystem(const Ent* listed)
{
    if (universe == nullptr || listed == nullptr)
        return nullptr;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        auto* ship = dynamic_cast<Ship*>(ent);
        if (ship == nullptr)
            continue;
        for (SubSystem* sub : ship->getSubSystems())
            if (sub == listed)
                return sub;
    }
    return nullptr;
}

// Only the acting player's own subsystems still in the simulation retire; one that has gone since
// the order was given is skipped rather than refunded.
void RetireSubSystemsOrder::Execute() const
{
    for (uint32_t i = 0; i < objects.count(); ++i) {
        // Looked up anew for each entry, so it sees what earlier retirements changed. Ownership is
        // read from the returned subsystem, not from the listed pointer.
        SubSystem* sub = carriedSubSystem(objects[i]);
        if (sub != nullptr && ownedBy(sub, player))
            sub->Retire(false);
    }
    executeHook(*this);
}

// ----- players -----

void ResearchOrder::Execute() const
{
    // A player number that finds no player makes the order do nothing, and the watch is still
    // told. The other research orders follow the same pattern.
    if (Player* acting = actingPlayer(player))
        acting->getResearchManager().StartResearch(researchItem, 0.0f, false);
    executeHook(*this);
}

void CancelResearchOrder::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->getResearchManager().CancelResearch(researchItem, false);
    executeHook(*this);
}

void MoveToTopOfResearchQueue::Execute() const
{
    if (Player* acting = actingPlayer(player))
        acting->getResearchManager().MoveResearchToTop(researchItem, false);
    executeHook(*this);
}

void PauseResearchOrder::Execute() const
{
    // A toggle carries no wanted state, so the result depends on how many of these orders ran
    // before.
    if (Player* acting = actingPlayer(player))
        acting->getResearchManager().togglePaused();
    executeHook(*this);
}

void SurrenderOrder::Execute() const
{
    Player* who = actingPlayer(player);
    // A player already out of the game has nothing more to lose, so a repeated surrender does
    // nothing.
    if (who != nullptr && who->isAlive()) {
        // Copies: each death changes the player's lists.
        const Selection awake = who->getAwakeShips();
        const Selection sleeping = who->getSleepingShips();
        // Sleeping ships are listed apart from awake ones and must die as well. Entries can be
        // null, hence the test in the loop.
        for (const Selection* ships : {&awake, &sleeping}) {
            for (uint32_t i = 0; i < ships->count(); ++i) {
                if (Ent* ship = (*ships)[i])
                    Kill(ship);
            }
        }
    }
    executeHook(*this);
}

void AllianceOrder::Execute() const
{
    if (actingPlayer(player) != nullptr)
        Alliance::instance()->processOrder(action, player, otherPlayer, 0, nullptr);
    executeHook(*this);
}

void AllianceTransferOrder::Execute() const
{
    if (actingPlayer(player) != nullptr) {
        // Only ships the giver owns when the order runs are handed over. The list is local, so the
        // pointer to it is good only for the length of the call.
        const SquadronList given = ownedSquadrons(ships, player);
        Alliance::instance()->processOrder(4, player, otherPlayer, static_cast<uint32_t>(amount), &given);
    }
    executeHook(*this);
}

void ChatOrder::Execute() const
{
    // The hook is optional; without one the line is dropped, but the order still counts as
    // executed.
    if (const auto line = SimHooks::session().chatLine)
        line(chat);
    executeHook(*this);
}

// ----- the game -----

void DropPlayerOrder::Execute() const
{
    // Every peer runs it; the game tells whether the id is its own, and then it was kicked out.
    if (const auto kickedOut = SimHooks::session().kickPlayer)
        kickedOut(networkId);
    executeHook(*this);
}
