// The group actions that bring squadrons into the world and take them out of it: spawning and
// hyperspace arrivals with their stations, the jumps out, new ships in a carrier or in open space,
// docking, launching and the gates. See LuaTeamActions.h for the rules every action follows.
#include <cmath>
#include <cstring>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/Saga.h"

using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;
using GroupLibrary::ShipOf;

namespace {

// Looks up a group by name, works out a destination or a carrier, then orders the member squadrons
// there or moves them directly. Arrivals at a point, in a volume or near another group meet in
// ExitHyperspace, which plans one station per squadron and passes it to BringBack or to a jump
// order. Docking by order runs through DockHelper, whose callers differ in their flags, while
// launching starts from the dock command a squadron already holds. Nothing is remembered here
// between calls: the state lives in the engine's groups, squadrons and commands. A group name that
// finds nothing ends the action before a squadron is touched.
constexpr const char* kFleetChannel = "SGAction";
constexpr Command::CommandOrigin kFleetOrigin = Command::CO_Script;
// Volumes of any kind.
constexpr uint32_t kAnyVolume = 3;
// The facing that ExitHyperspace computes has y = 0, so it is perpendicular to this vector and the
// two can define an orientation.
const vector3 kUp(0.0f, 1.0f, 0.0f);

// Script arguments may be null, and a null pointer has no defined result in a "%s" conversion, so
// it becomes an empty text first.
const char* FleetText(const char* s) { return s != nullptr ? s : ""; }

ENTGroup* FindFleetGroup(const char* caller, const char* name) { return GroupLibrary::Find(kFleetChannel, caller, name); }

// The volume's position, or false (traced "<caller>: could not find volume (<name>)").
bool VolumePoint(const char* caller, const char* name, vector3& out)
{
    // `out` is written only on success; callers must not use their point after a false result.
    const Volume* volume = GameQuery::FindVolumeByName(FleetText(name), kAnyVolume);
    if (volume == nullptr) {
        sagaTracef(kFleetChannel, "%s: could not find volume (%s)", caller, FleetText(name));
        return false;
    }
    out = volume->getPosition();
    return true;
}

HyperSpaceCommand* HyperspaceOf(const Squadron* squadron)
{
    // A dynamic_cast of a null pointer gives null, so a squadron without the command and one whose
    // command has another class both come out as null. The two helpers below work alike.
    return dynamic_cast<HyperSpaceCommand*>(squadron->tryToGetCommand(COMMAND_Hyperspace));
}

DeSpawnCommand* DespawnOf(const Squadron* squadron)
{
    return dynamic_cast<DeSpawnCommand*>(squadron->tryToGetCommand(COMMAND_Despawn));
}

DockCommand* DockOf(const Squadron* squadron)
{
    return dynamic_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
}

bool IsDocked(const Squadron* squadron)
{
    // Holding a dock command is not enough: a squadron still on its way has one too, and only the
    // command itself knows whether the docking is complete.
    const DockCommand* dock = DockOf(squadron);
    return dock != nullptr && dock->isDocked();
}

// Brings a squadron in hyperspace back at the point, by whichever command holds it there.
void BringBack(Squadron* squadron, const vector3& point, bool withEffect, const vector3* direction)
{
    // The jump command is tried first and the despawn command only without it; a squadron holding
    // neither is left as it is.
    if (HyperSpaceCommand* jump = HyperspaceOf(squadron)) {
        // The orientation has to be set before the squadron is put on the map. A null direction
        // leaves whatever orientation the command already holds.
        if (direction != nullptr)
            jump->setOrientation(*direction, kUp);
        jump->bringOnMap(point, withEffect);
    } else if (DeSpawnCommand* despawn = DespawnOf(squadron)) {
        if (direction != nullptr)
            despawn->setOrientation(*direction, kUp);
        despawn->spawn(point, withEffect, true);
    }
}

// Arrival placement: strike-group members in hyperspace keep their offset from the list's average
// position; every other squadron gets a station of one block facing the horizontal direction from
// the average to the destination. Squadrons in hyperspace come back at their stations; with
// `others`, the rest jump there.
void ExitHyperspace(const std::vector<Squadron*>& list, const vector3& destination, bool withEffect, bool others)
{
    // An empty list has no average position, so nothing may be computed from it.
    if (list.empty())
        return;
    SquadronList squadrons(SquadronList::SL_Transient);
    for (Squadron* squadron : list)
        squadrons.push_back_no_find(squadron);
    vector3 average;
    // Taken once over the whole list, including squadrons that will not move, and before the first
    // one is brought back. Computing it inside the loop would shift the offsets of later
    // strike-group members as earlier ones arrive.
    squadrons.getAveragePositionDtrm(average);

    std::vector<DestinationFormation::StationInfo> requests;
    for (Squadron* squadron : list) {
        // Both conditions count: a strike-group member that is already on the map takes a block
        // station like any other squadron.
        if (squadron->isInHyperspace() && squadron->m_strikeGroup != nullptr) {
            // With the average at (100, 0, 0), a member at (130, 0, 0) and the destination (1000,
            // 0, 0), the member arrives at (1030, 0, 0). No direction is passed, so it keeps the
            // command's orientation.
            BringBack(squadron, destination + (squadron->getPositionDtrm() - average), withEffect, nullptr);
            continue;
        }
        DestinationFormation::StationInfo request;
        // A squadron that cannot give its extents gets no request, and so is neither brought back
        // nor sent on a jump.
        if (!squadron->getExactExtents(request.extentsMin, request.extentsMax))
            continue;
        request.squadron = squadron;
        const Ship* ship = ShipOf(squadron);
        const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
        // -1 stands for a squadron without a lead ship or without a ship type.
        request.family = type != nullptr ? type->GetAutoFormationFamilyIndex() : -1;
        request.position = squadron->getPositionDtrm();
        requests.push_back(request);
    }

    // Height is left out so that the block stays level. An average at the origin and a destination
    // of (300, 50, 400) give a length of 500 and the direction (0.6, 0, 0.8).
    vector3 direction(destination.x - average.x, 0.0f, destination.z - average.z);
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Happens when the destination is the average itself or lies straight above or below it;
    // dividing by the length would then give no usable direction.
    if (length == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction = vector3(direction.x / length, 0.0f, direction.z / length);

    // The stations read in the loop below come from this call. Squadrons already on the map are in
    // the requests too, so with `others` off their places in the block stay empty rather than
    // being closed up.
    DestinationFormation::Generate(requests, destination, direction, kUp, DestinationFormation::Spacing_Centre);

    for (const DestinationFormation::StationInfo& request : requests) {
        Squadron* squadron = request.squadron;
        // Asked again here because the requests mix squadrons in hyperspace with those on the map.
        if (squadron->isInHyperspace()) {
            BringBack(squadron, request.station, withEffect, &direction);
        } else if (others) {
            // The squadron is on the map but still holds a jump or despawn command, so that
            // command is cleared before the new jump is ordered.
            if (HyperspaceOf(squadron) != nullptr || DespawnOf(squadron) != nullptr)
                squadron->killAllCommands();
            squadron->orderHyperspaceCommand(request.station, direction, kUp, OwnerIndex(squadron), kFleetOrigin);
        }
    }
}

// One line for each squadron of the group that is not in hyperspace.
void TraceNotInHyperspace(const char* caller, const ENTGroup& group)
{
    // Only reports: the squadrons named here are still passed on to ExitHyperspace, which leaves
    // them where they are when `others` is off.
    for (Squadron* squadron : group.getSquadrons())
        if (!squadron->isInHyperspace())
            sagaTracef(kFleetChannel,
                       "%s: Trying to bring squad \"%s\" in Ent Group \"%s\" out of hyperspace but it's not in hyperspace",
                       caller, squadron->m_name.c_str(), group.getName().c_str());
}

// The lead ship of the group's first squadron whose ship has a hold.
Ship* FirstCarrier(const ENTGroup& group)
{
    // Goes on past squadrons whose ship has no hold; null means that the group has no carrier at
    // all.
    for (Squadron* squadron : group.getSquadrons()) {
        Ship* ship = ShipOf(squadron);
        if (ship != nullptr && ship->getShipHold() != nullptr)
            return ship;
    }
    return nullptr;
}

// The common body of the ordered docking actions. `stayDocked` goes into the order, while
// `noLatch` is written into the command the order produces.
void DockHelper(const char* name, const char* targetName, bool stayDocked, bool noLatch)
{
    ENTGroup* group = FindFleetGroup("EntGroup_DockEntGroup", name);
    if (group == nullptr)
        return;
    // Stays a default id if no target is named, the target group is not found or it has no ship
    // with a hold. The order is still given with that id, which is what
    // EntGroup_DockEntGroupWithAny relies on when it passes an empty name.
    EntID carrier;
    if (targetName != nullptr && targetName[0] != '\0')
        if (const ENTGroup* target = GroupLibrary::FindQuiet(targetName))
            if (const Ship* ship = FirstCarrier(*target))
                carrier = ship->getEntID();
    for (Squadron* squadron : Members(*group)) {
        // Docked squadrons get no second order, so `stayDocked` does not reach them here;
        // EntGroup_ForceStayDockedIfDocking changes the command they hold.
        if (IsDocked(squadron))
            continue;
        squadron->orderDockCommand(carrier, OwnerIndex(squadron), kFleetOrigin, stayDocked, false, false, false, -1);
        // Must follow the order, because the dock command is looked up on the squadron afterwards.
        // If there is none, there is nothing to override.
        if (noLatch)
            if (DockCommand* dock = DockOf(squadron))
                dock->m_dockLatchOverride = 1;
    }
}

}  // namespace

namespace luateamactions {

void EntGroup_SpawnToVector(const char* name, vector3 point)
{
    // The two false flags mean no arrival effect and no jump for squadrons already on the map:
    // only those in hyperspace appear.
    if (ENTGroup* group = FindFleetGroup("EntGroup_Spawn", name))
        ExitHyperspace(Members(*group), point, false, false);
}

void EntGroup_Spawn(const char* name, const char* volume)
{
    ENTGroup* group = FindFleetGroup("EntGroup_Spawn", name);
    vector3 point;
    // The volume is looked up only once the group is found, so a missing group does not also cause
    // a trace about the volume.
    if (group != nullptr && VolumePoint("EntGroup_Spawn", volume, point))
        ExitHyperspace(Members(*group), point, false, false);
}

void EntGroup_HyperspaceToVector(const char* name, vector3 point)
{
    // Unlike spawning, this shows the effect and also sends the squadrons on the map, so the whole
    // group heads for the same block.
    if (ENTGroup* group = FindFleetGroup("EntGroup_HyperspaceTo", name))
        ExitHyperspace(Members(*group), point, true, true);
}

void EntGroup_HyperspaceTo(const char* name, const char* volume)
{
    ENTGroup* group = FindFleetGroup("EntGroup_HyperspaceTo", name);
    vector3 point;
    if (group != nullptr && VolumePoint("EntGroup_HyperspaceTo", volume, point))
        ExitHyperspace(Members(*group), point, true, true);
}

void EntGroup_ExitHyperSpace(const char* name, const char* volume)
{
    ENTGroup* group = FindFleetGroup("EntGroup_ExitHyperSpace", name);
    vector3 point;
    if (group == nullptr || !VolumePoint("EntGroup_ExitHyperSpace", volume, point))
        return;
    // Traced before the arrival, since afterwards the squadrons brought back would be reported as
    // well.
    TraceNotInHyperspace("EntGroup_ExitHyperSpace", *group);
    ExitHyperspace(Members(*group), point, true, false);
}

void EntGroup_ExitHyperSpaceEntGroup(const char* name, const char* targetName, float distance)
{
    ENTGroup* group = FindFleetGroup("EntGroup_ExitHyperSpaceEntGroup", name);
    if (group == nullptr)
        return;
    ENTGroup* target = FindFleetGroup("EntGroup_ExitHyperSpaceEntGroup", targetName);
    if (target == nullptr)
        return;
    vector3 theirs;
    vector3 ours;
    // Both averages are read before anything moves. The arrival point lies on the line from the
    // target's average through this group's own average.
    target->getSquadrons().getAveragePositionDtrm(theirs);
    group->getSquadrons().getAveragePositionDtrm(ours);
    vector3 direction = ours - theirs;
    // Height counts here, unlike in ExitHyperspace. With their average at the origin, ours at (0,
    // 300, 400) and a distance of 1000, the length is 500, the direction (0, 0.6, 0.8) and the
    // destination (0, 600, 800).
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Groups with the same average position have no direction between them, so the point is then
    // taken along +z.
    if (length > 0.0f)
        direction = vector3(direction.x / length, direction.y / length, direction.z / length);
    else
        direction = vector3(0.0f, 0.0f, 1.0f);
    TraceNotInHyperspace("EntGroup_ExitHyperSpaceEntGroup", *group);
    // The distance is not limited to the gap between the groups. The block faces from our average
    // to this point: towards the target if the point lies between them, away from it if the point
    // lies beyond our average.
    ExitHyperspace(Members(*group), theirs + direction * distance, true, false);
}

void EntGroup_EnterHyperSpaceOffMap(const char* name)
{
    if (ENTGroup* group = FindFleetGroup("EntGroup_EnterHyperSpace", name))
        for (Squadron* squadron : Members(*group))
            squadron->orderOffMapHyperspaceCommand(OwnerIndex(squadron), kFleetOrigin, true);
}

void EntGroup_Despawn(const char* name)
{
    if (ENTGroup* group = FindFleetGroup("EntGroup_Despawn", name))
        for (Squadron* squadron : Members(*group))
            squadron->orderDespawnCommand(OwnerIndex(squadron), kFleetOrigin);
}

const char* EntGroup_CreateShip(const char* name, const char* type)
{
    ENTGroup* group = FindFleetGroup("EntGroup_CreateShip", name);
    if (group == nullptr)
        return nullptr;
    // The new ship is built by the hold of this group's first carrier, but it joins a run-time
    // group of its own, not this one.
    Ship* carrier = FirstCarrier(*group);
    // The group is created only if there is a carrier, so a failed call does not leave an empty
    // group behind.
    ENTGroup* made = carrier != nullptr ? universe->getENTGroupManager().createRunTimeENTGroup() : nullptr;
    if (made == nullptr) {
        sagaTracef(kFleetChannel, "EntGroup_CreateShip: could not create a ship in entgroup (%s)", FleetText(name));
        return nullptr;
    }
    SquadronList batch(SquadronList::SL_Transient);
    // The hold fills `batch`. If it adds nothing, the caller still receives the name of a group,
    // which is then empty.
    carrier->getShipHold()->createBatchSquadron(FleetText(type), batch, 0);
    for (Squadron* squadron : batch)
        made->addSquadronToENTGroup(squadron);
    // The group keeps its name for as long as it lives, which outlasts the call.
    return made->getName().c_str();
}

void EntGroup_SpawnNewShipInEntGroup(int player, const char* type, const char* squadronName, const char* name,
                                     const char* volume)
{
    ENTGroup* group = FindFleetGroup("EntGroup_SpawnNewShipInEntGroup", name);
    vector3 point;
    if (group == nullptr || !VolumePoint("EntGroup_SpawnNewShipInEntGroup", volume, point))
        return;
    SquadronList made(SquadronList::SL_Transient);
    EntFactory::instance()->createBatchSquadron(FleetText(squadronName), FleetText(type), player, 0, made);
    // The loop runs over its own list of pointers, so a change to `made` while squadrons are added
    // and roused cannot disturb it.
    const std::vector<Squadron*> squadrons(made.begin(), made.end());
    for (Squadron* squadron : squadrons) {
        group->addSquadronToENTGroup(squadron);
        // A squadron without a formation is still added and roused, but is not moved to the point.
        if (Formation* formation = squadron->m_formation) {
            // The formation is moved first and the ships are then set to their places in it. The
            // home location is read last, so that it records the new position rather than the one
            // the ship was created at.
            formation->setPosition(point);
            formation->setShipsToInitialPositions();
            if (const Ship* ship = ShipOf(squadron)) {
                const matrix3 orientation = ship->getCoordSys();
                squadron->setLastHomeLoc(ship->getPosition(), orientation.GetRow(2));
            }
        }
        squadron->rouse();
    }
}

void EntGroup_DockEntGroup(const char* name, const char* target) { DockHelper(name, target, false, false); }

void EntGroup_DockEntGroup_NoLatch(const char* name, const char* target) { DockHelper(name, target, false, true); }

void EntGroup_DockEntGroupAndStayDocked(const char* name, const char* target) { DockHelper(name, target, true, false); }

void EntGroup_DockEntGroupWithAny(const char* name) { DockHelper(name, "", false, false); }

void EntGroup_DockEntGroupInstant(const char* name, const char* targetName)
{
    ENTGroup* group = FindFleetGroup("EntGroup_DockEntGroupInstant", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = GroupLibrary::FindQuiet(targetName);
    // Unlike DockHelper, this does not fall back to another carrier: without a target group
    // nothing is docked.
    if (target == nullptr)
        return;
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // Chosen afresh for each squadron, so a carrier that no longer passes the test after
        // taking earlier squadrons is not used for later ones.
        Ship* ordinary = nullptr;
        Ship* any = nullptr;
        for (Squadron* other : target->getSquadrons()) {
            Ship* carrier = ShipOf(other);
            if (carrier == nullptr || carrier->getShipHold() == nullptr)
                continue;
            // The search does not stop at the first match, so the last carrier that passes wins.
            // If A and C of A, B and C pass this test, C is chosen.
            if (DockCommand::canReceiveShip(carrier, ship, 1, false))
                ordinary = carrier;
            if (DockCommand::canReceiveShip(carrier, ship, 0, false))
                any = carrier;
        }
        // A carrier that passes only the second test is used if none passed the first. With
        // neither, the squadron stays where it is.
        Ship* chosen = ordinary != nullptr ? ordinary : any;
        if (chosen != nullptr)
            chosen->getShipHold()->instantlyAndDestructivelyDockSquadron(squadron, true);
    }
}

void EntGroup_ForceStayDockedIfDocking(const char* name)
{
    // Works on the dock command a squadron already holds, whether under way or docked; squadrons
    // without one are not ordered to dock.
    if (ENTGroup* group = FindFleetGroup("EntGroup_ForceStayDockedIfDocking", name))
        for (Squadron* squadron : Members(*group))
            if (DockCommand* dock = DockOf(squadron))
                dock->m_stayDocked = true;
}

void EntGroup_Launch(const char* name, const char* targetName)
{
    ENTGroup* group = FindFleetGroup("EntGroup_Launch", name);
    if (group == nullptr)
        return;
    // The target's first ship counts whether or not it has a hold, unlike in FirstCarrier.
    const Ship* carrier = GroupLibrary::FirstShip(GroupLibrary::FindQuiet(targetName));
    if (carrier == nullptr)
        return;
    const EntID id = carrier->getEntID();
    for (Squadron* squadron : Members(*group)) {
        const DockCommand* dock = DockOf(squadron);
        // Squadrons docked with a different ship, even one of the same target group, stay docked.
        if (dock != nullptr && dock->isDocked() && dock->m_dockWith == id)
            squadron->orderLaunchCommand(id, OwnerIndex(squadron), kFleetOrigin, false, 0.0f);
    }
}

void EntGroup_LaunchSelf(const char* name)
{
    ENTGroup* group = FindFleetGroup("EntGroup_LaunchSelf", name);
    if (group == nullptr)
        return;
    for (Squadron* squadron : Members(*group)) {
        const DockCommand* dock = DockOf(squadron);
        // The id may outlive the ship it names, so it must still lead to an entity before a launch
        // is ordered from it.
        if (dock == nullptr || !dock->isDocked() || dock->m_dockWith.getEntPtr() == nullptr)
            continue;
        // The id is copied first, so the order does not depend on the dock command staying in
        // place while it is carried out.
        const EntID carrier = dock->m_dockWith;
        squadron->orderLaunchCommand(carrier, OwnerIndex(squadron), kFleetOrigin, false, 0.0f);
    }
}

void EntGroup_SetAutoLaunch(const char* name, int setting)
{
    if (ENTGroup* group = FindFleetGroup("EntGroup_SetAutoLaunch", name))
        for (Squadron* squadron : Members(*group))
            squadron->setAutoLaunch(setting);
}

void EntGroup_UseHyperspaceGate(const char* name, const char* targetName)
{
    ENTGroup* group = FindFleetGroup("EntGroup_UseHyperspaceGate", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = GroupLibrary::FindQuiet(targetName);
    if (target == nullptr || target->getSquadrons().empty())
        return;
    // Only the target's first squadron is considered; if it has no ship, no later one is tried.
    const Ship* gate = ShipOf(target->getSquadrons()[0]);
    if (gate == nullptr)
        return;
    for (Squadron* squadron : Members(*group))
        squadron->orderHyperspaceViaGateCommand(gate->getEntID(), OwnerIndex(squadron), kFleetOrigin);
}

void EntGroup_FormHyperspaceGate(const char* name, const char* targetName)
{
    ENTGroup* group = FindFleetGroup("EntGroup_FormHyperSpaceGate", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = GroupLibrary::FindQuiet(targetName);
    // Both lists are indexed at 0 below, so both must have a member.
    if (target == nullptr || group->getSquadrons().empty() || target->getSquadrons().empty())
        return;
    Squadron* a = group->getSquadrons()[0];
    Squadron* b = target->getSquadrons()[0];
    // A gate takes two ends: each squadron is ordered to form it with the other, under its own
    // owner. Further squadrons in either group take no part.
    a->orderFormHyperspaceGateCommand(b, OwnerIndex(a), kFleetOrigin);
    b->orderFormHyperspaceGateCommand(a, OwnerIndex(b), kFleetOrigin);
}

}  // namespace luateamactions
