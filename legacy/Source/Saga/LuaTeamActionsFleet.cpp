// The group action library's docking, launching, gates, strike groups, mines and arrivals from
// hyperspace, and the new squadrons it makes: in a carrier's hold, or in the world at a volume.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"

namespace luateamactions {

using namespace TeamActions;
using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;

namespace {

// The mine layers' order type.
constexpr int32_t kLayMinesOrder = 36;
// The radius of the sphere a point volume gives the mine layers.
constexpr float kPointVolumeMineRadius = 2000.0f;

// The first lead ship of the group with a hold, else the last squadron's lead ship (null when
// that squadron has none or the group is empty).
Ship* DockCarrierOf(const ENTGroup& carriers)
{
    // The first squadron whose lead ship has a hold ends the search, so the group's order decides
    // between several carriers. With a frigate without a hold first and two carriers after it, the
    // first of the two carriers is returned.
    for (const Squadron* squadron : carriers.getSquadrons())
        if (Ship* lead = squadron->getLeadShip(); lead != nullptr && lead->getShipHold() != nullptr)
            return lead;
    // This fallback may return a ship without a hold, so a caller must not take getShipHold() of
    // the result for granted. The empty test comes first because size() - 1 would wrap round on an
    // empty list.
    return carriers.getSquadrons().empty() ? nullptr : carriers.getSquadrons()[carriers.getSquadrons().size() - 1]->getLeadShip();
}

// Both docking entry points come through here and differ only in stayDocked, so a missing group is
// traced under the one name whichever of them was called.
void DockWith(const char* name, const char* carrierName, bool stayDocked)
{
    ENTGroup* group = Find("EntGroup_DockEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* carriers = Find("EntGroup_DockEntGroup", carrierName);
    if (carriers == nullptr)
        return;
    const Ship* carrier = DockCarrierOf(*carriers);
    if (carrier == nullptr)
        return;
    // The order carries the index of the carrier's owner, not that of the docking squadron's
    // owner.
    const int32_t player = ShipOwnerIndex(carrier);
    // A squadron that has already docked is passed over whichever ship holds it, so this call does
    // not move squadrons from one carrier to another. One still on its way in gets the new order.
    for (Squadron* squadron : Members(*group))
        if (!IsDocked(squadron))
            squadron->orderDockCommand(carrier->getEntID(), static_cast<uint32_t>(player), Command::CO_Script,
                                       stayDocked);
}

// The last first ship of the carriers' squadrons with a hold that accepts the docker on the option.
Ship* AcceptingHold(const ENTGroup& carriers, const Ship* docker, int32_t option)
{
    Ship* found = nullptr;
    // There is no early exit, so a later match replaces an earlier one: when the first and third
    // of three squadrons can take the docker, the third one's ship is returned. Only the first
    // ship of each squadron is considered.
    for (const Squadron* squadron : carriers.getSquadrons())
        if (Ship* candidate = FirstShipOf(squadron))
            if (candidate->getShipHold() != nullptr && DockCommand::canReceiveShip(candidate, docker, option))
                found = candidate;
    return found;
}

const vector3 kArrivalUp(0.0f, 1.0f, 0.0f);

// Brings a squadron in hyperspace back at the point, by whichever command holds it there; with a
// heading, it comes out facing that way.
void BringBack(Squadron* squadron, const vector3& point, bool withEffect, const vector3* heading)
{
    // The cast gives null both for a missing command and for one of another type, so either case
    // falls through to the despawn test. A squadron with neither command is left as it is.
    if (auto* jump = dynamic_cast<HyperSpaceCommand*>(squadron->tryToGetCommand(COMMAND_Hyperspace))) {
        if (heading != nullptr)
            jump->setOrientation(*heading, kArrivalUp);
        jump->bringOnMap(point, withEffect);
    } else if (auto* despawn = dynamic_cast<DeSpawnCommand*>(squadron->tryToGetCommand(COMMAND_Despawn))) {
        // As in the branch above, the orientation is handed over before the command brings the
        // squadron out. A null heading leaves the command's orientation untouched.
        if (heading != nullptr)
            despawn->setOrientation(*heading, kArrivalUp);
        despawn->spawn(point, withEffect, true);
    }
}

// Squadrons back from hyperspace round the point: strike-group members keep their place relative
// to the list's average position; the others come out at the stations of one formation facing,
// level, from the average towards the point ((0, 0, 1) when they coincide). Squadrons not in
// hyperspace are left alone.
void ExitHyperspace(const SquadronList& list, const vector3& point, bool withEffect)
{
    if (list.empty())
        return;
    // The average is taken over the whole list, squadrons outside hyperspace included, and before
    // any squadron is brought back, so every offset below is measured from the same place.
    vector3 average;
    list.getAveragePositionDtrm(average);
    SquadronList rest;
    for (Squadron* squadron : list) {
        // The offset from the average is carried over to the point: with the average at (100, 0,
        // 0), the point at (1000, 0, 0) and a squadron at (130, 0, 0), it comes out at (1030, 0,
        // 0). Everything else goes to rest, including squadrons that are not in hyperspace.
        if (squadron->isInHyperspace() && squadron->getStrikeGroup() != nullptr)
            BringBack(squadron, point + (squadron->getPositionDtrm() - average), withEffect, nullptr);
        else
            rest.push_back_no_find(squadron);
    }
    // The height difference is dropped to keep the heading level. An average of (0, 50, 0) and a
    // point of (300, 0, 400) give a length of 500 and a heading of (0.6, 0, 0.8). A point straight
    // above or below the average has length zero and takes the fixed heading, which avoids a
    // division by zero.
    vector3 heading(point.x - average.x, 0.0f, point.z - average.z);
    const float length = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    heading = length == 0.0f ? vector3(0.0f, 0.0f, 1.0f) : vector3(heading.x / length, 0.0f, heading.z / length);
    std::vector<DestinationFormation::SquadronPosition> stations;
    DestinationFormation::Generate(rest, point, heading, kArrivalUp, stations, DestinationFormation::Spacing_Centre);
    // The formation was generated for all of rest, so squadrons already on the map were passed in
    // too. The test here keeps them from being moved to their stations.
    for (const DestinationFormation::SquadronPosition& station : stations)
        if (station.squadron->isInHyperspace())
            BringBack(station.squadron, station.position, withEffect, &heading);
}

// One line for each squadron of the group that is not in hyperspace.
void TraceNotInHyperspace(const char* caller, const ENTGroup& group)
{
    // This only reports. The squadrons it names stay in the list and are skipped later, when
    // ExitHyperspace tests them again.
    for (const Squadron* squadron : group.getSquadrons())
        if (!squadron->isInHyperspace())
            sagaTracef("%s: Trying to bring squad \"%s\" in Ent Group \"%s\" out of hyperspace but it's not in hyperspace",
                       caller, squadron->getName().c_str(), group.getName().c_str());
}

// The volume's position, or false (traced "<caller>: could not find volume (<name>)").
bool VolumePoint(const char* caller, const char* name, vector3& out)
{
    const Volume* volume = GameQuery::FindVolumeByName(name, GameQuery::kAnyVolumeKind);
    // On failure out is not written, so a caller must test the result before it uses the point.
    if (volume == nullptr) {
        sagaTracef("%s: could not find volume (%s)", caller, Text(name));
        return false;
    }
    out = volume->getPosition();
    return true;
}

}  // namespace

void EntGroup_DockEntGroup(const char* group, const char* carriers) { DockWith(group, carriers, false); }
void EntGroup_DockEntGroupAndStayDocked(const char* group, const char* carriers) { DockWith(group, carriers, true); }

void EntGroup_DockEntGroupInstant(const char* name, const char* carrierName)
{
    ENTGroup* group = Find("EntGroup_DockEntGroupInstant", name);
    if (group == nullptr)
        return;
    const ENTGroup* carriers = Find("EntGroup_DockEntGroupInstant", carrierName);
    if (carriers == nullptr)
        return;
    // The carrier is chosen afresh for each squadron, after the earlier ones have docked, so one
    // call can spread a group over several carriers.
    for (Squadron* squadron : Members(*group)) {
        // The first ship stands for its squadron when the holds are asked, but the whole squadron
        // is docked. A squadron without ships is skipped.
        const Ship* docker = FirstShipOf(squadron);
        if (docker == nullptr)
            continue;
        // Option 1 is tried on all the carriers before option 0 is tried on any. If one carrier
        // accepts only on option 0 and another on option 1, the second is taken whatever their
        // order. A squadron refused on both stays where it is.
        Ship* carrier = AcceptingHold(*carriers, docker, 1);
        if (carrier == nullptr)
            carrier = AcceptingHold(*carriers, docker, 0);
        if (carrier != nullptr)
            carrier->getShipHold()->instantlyAndDestructivelyDockSquadron(squadron, true);
    }
}

void EntGroup_Launch(const char* name, const char* carrierName)
{
    ENTGroup* group = Find("EntGroup_Launch", name);
    if (group == nullptr)
        return;
    const ENTGroup* carriers = Find("EntGroup_Launch", carrierName);
    if (carriers == nullptr)
        return;
    // One ship of the carrier group is used for the whole call, so squadrons docked with other
    // ships of that group are not launched.
    const Ship* carrier = GroupLibrary::FirstShip(carriers);
    if (carrier == nullptr)
        return;
    const int32_t player = ShipOwnerIndex(carrier);
    for (Squadron* squadron : Members(*group)) {
        // Three things must hold before the launch order: there is a dock command, it has finished
        // docking, and it names this very carrier. A squadron still approaching is therefore left
        // to go on docking.
        const auto* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
        if (dock != nullptr && dock->isDocked() && dock->getDockWithID() == carrier->getEntID())
            squadron->orderLaunchCommand(carrier->getEntID(), static_cast<uint32_t>(player), Command::CO_Script);
    }
}

void EntGroup_ForceStayDockedIfDocking(const char* name)
{
    // Only the active command is looked at, so a dock command waiting behind another one keeps its
    // setting. Whether docking has finished is not asked, so squadrons already in the hold are
    // marked as well.
    if (ENTGroup* group = Find("EntGroup_ForceStayDockedIfDocking", name))
        for (Squadron* squadron : Members(*group))
            if (auto* dock = dynamic_cast<DockCommand*>(squadron->getActiveCommand()))
                dock->m_stayDocked = true;
}

void EntGroup_FormHyperspaceGate(const char* name, const char* partnerName)
{
    ENTGroup* group = Find("EntGroup_FormHyperSpaceGate", name);
    if (group == nullptr)
        return;
    ENTGroup* partner = Find("EntGroup_FormHyperSpaceGate", partnerName);
    if (partner == nullptr || group->getSquadrons().empty() || partner->getSquadrons().empty())
        return;
    // Only the first squadron of each group takes part, which is why both lists were checked for
    // being empty. Each is ordered to form the gate with the other, under its own owner's index,
    // so the two may belong to different players.
    Squadron* a = group->getSquadrons()[0];
    Squadron* b = partner->getSquadrons()[0];
    a->orderFormHyperspaceGateCommand(b, static_cast<uint32_t>(OwnerIndex(a)), Command::CO_Script);
    b->orderFormHyperspaceGateCommand(a, static_cast<uint32_t>(OwnerIndex(b)), Command::CO_Script);
}

void EntGroup_UseHyperspaceGate(const char* name, const char* gateName)
{
    ENTGroup* group = Find("EntGroup_UseHyperspaceGate", name);
    if (group == nullptr)
        return;
    const ENTGroup* gates = Find("EntGroup_UseHyperspaceGate", gateName);
    if (gates == nullptr || gates->getSquadrons().empty())
        return;
    // The gate is looked for among the ships of the first squadron only, and further squadrons of
    // the gate group are ignored.
    const Selection& ships = gates->getSquadrons()[0]->getShipSelection();
    if (ships.count() == 0)
        return;
    // Distances are measured from the position of the whole group, so all its squadrons are sent
    // through the same gate ship, even if another one lies nearer to some of them.
    const vector3 centre = group->getPosition();
    const Ent* gate = nullptr;
    float best = 0.0f;
    for (uint32_t i = 0; i < ships.count(); ++i) {
        if (ships[i] == nullptr)
            continue;
        const vector3 d = ships[i]->getPosition() - centre;
        // The squared distance is enough for comparing and saves the root: offsets of (3, 4, 0)
        // and (0, 0, 6) give 25 and 36, the same order as 5 and 6.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // The null test lets the first usable ship in whatever its distance, so best needs no
        // large starting value. On a tie the earlier ship stays.
        if (gate == nullptr || distance < best) {
            gate = ships[i];
            best = distance;
        }
    }
    // This happens when the selection has entries but all of them are null.
    if (gate == nullptr)
        return;
    for (Squadron* squadron : Members(*group))
        squadron->orderHyperspaceViaGateCommand(gate->getEntID(), static_cast<uint32_t>(OwnerIndex(squadron)),
                                                Command::CO_Script);
}

void EntGroup_FormStrikeGroup(const char* name, const char* formation)
{
    const ENTGroup* group = Find("EntGroup_FormStrikeGroup", name);
    if (group == nullptr)
        return;
    // Sleeping, docked and hyperspace squadrons are left out one by one, so the strike group may
    // be smaller than the group named. If none is left, no strike group is formed and nothing is
    // traced.
    std::list<Squadron*> squadrons;
    for (Squadron* squadron : group->getSquadrons())
        if (!squadron->isAsleep() && !squadron->isInHyperspace() && !IsDocked(squadron))
            squadrons.push_back(squadron);
    if (!squadrons.empty())
        StrikeGroup::formStrikeGroupFrom(squadrons, Text(formation));
}

void EntGroup_DeployMines(const char* name, const char* volumeName, float spacing)
{
    const ENTGroup* group = Find("EntGroup_DeployMines", name);
    if (group == nullptr)
        return;
    const Volume* volume = GameQuery::FindVolumeByName(volumeName, GameQuery::kAnyVolumeKind);
    if (volume == nullptr) {
        sagaTracef("EntGroup_DeployMines: could not find volume (%s)", Text(volumeName));
        return;
    }
    // The layers keep the group's order, which later decides who gets which list of points.
    // Squadrons that cannot carry out the order are passed over without a trace as long as one
    // can.
    std::vector<Squadron*> layers;
    for (Squadron* squadron : group->getSquadrons())
        if (squadron->canExecuteOrder(static_cast<OrderType>(kLayMinesOrder)))
            layers.push_back(squadron);
    if (layers.empty()) {
        sagaTracef("EntGroup_DeployMines: no mine layer squadrons in group (%s)", Text(name));
        return;
    }
    // The first layer's owner is used for all the orders below.
    const int32_t player = OwnerIndex(layers[0]);
    const auto count = static_cast<uint32_t>(layers.size());
    std::list<std::list<vector3>> lists;
    // The volume's type decides which class it may be cast to, so each case must cast to its own
    // type only. A type not listed here leaves lists empty, and then no squadron gets an order.
    switch (volume->getVolumeType()) {
    case QV2_VT_Sphere:
        LayMinesCommand::getPointsFromSphereFor(volume->getPosition(), static_cast<const Sphere*>(volume)->m_radius,
                                                spacing, count, lists);
        break;
    case QV2_VT_Point:
        LayMinesCommand::getPointsFromSphereFor(volume->getPosition(), kPointVolumeMineRadius, spacing, count, lists);
        break;
    case QV2_VT_AxisAlignBox: {
        const auto* box = static_cast<const AxisAlignBox*>(volume);
        // The box is aligned with the axes, so the identity matrix serves as its rotation. The
        // spacing argument plays no part in this case.
        LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, volume->getPosition(),
                                                vector3(box->m_x1, box->m_y1, box->m_z1), count, lists);
        break;
    }
    default:
        break;
    }
    // Layers and lists are walked in step and the shorter one ends the loop: with three layers and
    // two lists, the third layer gets no order.
    auto points = lists.begin();
    for (size_t i = 0; i < layers.size() && points != lists.end(); ++i, ++points)
        layers[i]->orderLayMinesCommand(*points, static_cast<uint32_t>(player), Command::CO_Script);
}

const char* EntGroup_CreateShip(const char* name, const char* type)
{
    const ENTGroup* group = Find("EntGroup_CreateShip", name);
    if (group == nullptr)
        return nullptr;
    ShipHold* hold = nullptr;
    // The search stops at the first squadron whose first ship has a hold. Later carriers are not
    // tried, even if this hold then fails to make the squadron.
    for (const Squadron* squadron : group->getSquadrons())
        if (const Ship* first = FirstShipOf(squadron); first != nullptr && first->getShipHold() != nullptr) {
            hold = first->getShipHold();
            break;
        }
    if (hold == nullptr) {
        sagaTracef("EntGroup_CreateShip: could not create a ship in entgroup (%s)", Text(name));
        return nullptr;
    }
    ENTGroup* made = universe->getENTGroupManager().createRunTimeENTGroup();
    // The hold is asked only when there is a group to put the squadron in, so no squadron is made
    // without one. Both failures end in the same trace and a null result.
    Squadron* squadron = made != nullptr ? hold->createSquadron(Text(type), 0) : nullptr;
    if (squadron == nullptr) {
        sagaTracef("EntGroup_CreateShip: could not create a ship in entgroup (%s)", Text(name));
        return nullptr;
    }
    made->addSquadronToENTGroup(squadron);
    // The group lives in the manager, so its name outlives the call.
    return made->getName().c_str();
}

void EntGroup_SpawnNewShipInEntGroup(int player, const char* type, const char* squadronName, const char* name,
                                     const char* volumeName)
{
    ENTGroup* group = Find("EntGroup_SpawnNewShipInEntGroup", name);
    if (group == nullptr)
        return;
    const Volume* volume = GameQuery::FindVolumeByName(volumeName, GameQuery::kAnyVolumeKind);
    if (volume == nullptr) {
        sagaTracef("EntGroup_SpawnNewShipInEntGroup: could not find volume (%s)", Text(volumeName));
        return;
    }
    // The factory would file the squadron under a player that is not there.
    if (!PlayerIndexOk("EntGroup_SpawnNewShipInEntGroup", player))
        return;
    Squadron* squadron = EntFactory::instance()->createSquadron(Text(squadronName), Text(type), player, 0);
    if (squadron == nullptr) {
        sagaTracef("EntGroup_SpawnNewShipInEntGroup: failed to create a squadron of (%s)", Text(type));
        return;
    }
    // Each formation is moved to the volume before its ships are set to their initial positions.
    // The squadron is roused and added to the group only after that, so the group receives it
    // already in place.
    for (Formation* formation : squadron->getFormations()) {
        formation->setPosition(volume->getPosition());
        formation->setShipsToInitialPositions();
    }
    squadron->rouse();
    group->addSquadronToENTGroup(squadron);
}

void EntGroup_ExitHyperSpace(const char* name, const char* volumeName)
{
    const ENTGroup* group = Find("EntGroup_ExitHyperSpace", name);
    vector3 point;
    // The test for a missing group comes first, so in that case the volume is not looked up and
    // only one trace is written.
    if (group == nullptr || !VolumePoint("EntGroup_ExitHyperSpace", volumeName, point))
        return;
    // The report comes before the arrivals, so it describes the state in which the call found the
    // group.
    TraceNotInHyperspace("EntGroup_ExitHyperSpace", *group);
    ExitHyperspace(group->getSquadrons(), point, true);
}

void EntGroup_ExitHyperSpaceEntGroup(const char* name, const char* targetName, float distance)
{
    const ENTGroup* group = Find("EntGroup_ExitHyperSpaceEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_ExitHyperSpaceEntGroup", targetName);
    if (target == nullptr)
        return;
    const vector3 theirs = target->getPosition();
    // The arrival point lies on the line from the target towards the group: a target at (0, 0,
    // 100), a group at (0, 0, 500) and a distance of 50 give (0, 0, 150). Height counts here,
    // unlike in the level heading of ExitHyperspace. A negative distance gives a point on the
    // target's far side.
    vector3 direction = group->getPosition() - theirs;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    direction = length > 0.0f ? vector3(direction.x / length, direction.y / length, direction.z / length)
                              : vector3(0.0f, 0.0f, 1.0f);
    TraceNotInHyperspace("EntGroup_ExitHyperSpaceEntGroup", *group);
    ExitHyperspace(group->getSquadrons(), theirs + direction * distance, true);
}

void EntGroup_Spawn(const char* name, const char* volumeName)
{
    const ENTGroup* group = Find("EntGroup_Spawn", name);
    vector3 point;
    // This takes the same path as the hyperspace exits but asks for no effect, and it does not
    // report squadrons that are already on the map.
    if (group != nullptr && VolumePoint("EntGroup_Spawn", volumeName, point))
        ExitHyperspace(group->getSquadrons(), point, false);
}

}  // namespace luateamactions
