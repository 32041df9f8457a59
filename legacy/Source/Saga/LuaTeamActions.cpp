/*
 * Turns the calls of a mission script into orders for the squadrons of named groups. A typical
 * order function checks the player index if it takes one, finds its groups through Find, gathers a
 * target where it needs one, and then gives each squadron from Members its command. The attack
 * orders all pass through AttackWith, which drops an empty target list. The helpers in TeamActions
 * hold the lookups and owner rules, and nothing about a group is remembered between calls.
 * Register must run before a script can reach the functions or constants, and DeRegister clears
 * the stored bindings.
 */
#include "Source/Saga/LuaTeamActions.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActionsApproach.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"


namespace TeamActions {

// Looks the name up with FindQuiet and adds the trace on failure, so callers only need to return
// on null. The caller text is the function name shown in the trace. Code for which a missing group
// is normal calls FindQuiet directly, as EntGroup_ParadeEntGroup does for its centre.
ENTGroup* Find(const char* caller, const char* name)
{
    ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr)
        sagaTracef("%s: could not find entgroup (%s)", caller, Text(name));
    return group;
}

// True also proves that universe is not null, which lets EntGroup_AttackPlayer use it without a
// test of its own.
bool PlayerIndexOk(const char* caller, int player)
{
    // The cast to unsigned lets one comparison reject both ends of the range: with 4 players, 3
    // passes and 4 fails, and -1 becomes 4294967295 and fails as well.
    if (universe != nullptr && static_cast<uint32_t>(player) < universe->getPlayerCount())
        return true;
    sagaTracef("%s: bad player index %d", caller, player);
    return false;
}

// Looks at slot 0 alone. A squadron whose first slot is null gives null even when later slots hold
// ships, and so does an empty squadron. The squadron pointer itself must not be null.
Ship* FirstShipOf(const Squadron* squadron)
{
    const Selection& ships = squadron->getShipSelection();
    return ships.count() > 0 && ships[0] != nullptr ? ships[0]->getShipPtr() : nullptr;
}

// Squadrons for which FirstShipOf gives null are passed over, so the result may come from a later
// squadron; null means that no squadron had a ship in its first slot.
Ship* FirstShipOfGroup(const ENTGroup& group)
{
    for (const Squadron* squadron : group.getSquadrons())
        if (Ship* ship = FirstShipOf(squadron))
            return ship;
    return nullptr;
}

// Resolves both ends of a fired-at watch. The two references are written only once both groups are
// found, and may then still be null, so callers may use them only after a true result.
bool FireWatchShips(const char* shooterName, const char* targetName, const Ship*& shooter, const Ship*& target)
{
    const ENTGroup* shooters = Find("EntGroup_SetFiredAtEntGroup", shooterName);
    // The target is looked up only when the shooters were found, so a call writes one
    // missing-group trace at most. A null targets pointer then stands for either group missing.
    const ENTGroup* targets = shooters != nullptr ? Find("EntGroup_SetFiredAtEntGroup", targetName) : nullptr;
    if (targets == nullptr || universe == nullptr)
        return false;
    shooter = FirstShipOfGroup(*shooters);
    target = FirstShipOfGroup(*targets);
    return shooter != nullptr && target != nullptr;
}

// Adds to what the selection already holds and does not empty it first. Null slots are left out,
// so a group of empty squadrons leaves the selection unchanged.
void AppendShips(const ENTGroup& group, Selection& out)
{
    for (const Squadron* squadron : group.getSquadrons()) {
        const Selection& ships = squadron->getShipSelection();
        for (uint32_t i = 0; i < ships.count(); ++i)
            if (ships[i] != nullptr)
                out.push_back(ships[i]);
    }
}

// Gives -1 for a null ship and for a ship without an owner. A caller that casts the result to
// uint32_t passes 4294967295 in that case.
int32_t ShipOwnerIndex(const Ship* ship)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// A squadron still on its way to a carrier has a dock command but counts as not docked. The cast
// of a null command gives null, so a squadron without a dock command is also false.
bool IsDocked(const Squadron* squadron)
{
    const auto* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
    return dock != nullptr && dock->isDocked();
}

}  // namespace TeamActions

namespace luateamactions {

using namespace TeamActions;
using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;
using GroupLibrary::ShipOf;

namespace {

// In the order they are set.
const LuaTeamActionsLib::Constant kActionConstants[] = {
    {"AggressiveTactics", 0},           {"DefensiveTactics", 1},
    {"PassiveTactics", 2},              {"ShipHoldLaunch", 0},
    {"ShipHoldStayDockedUpToLimit", 1}, {"ShipHoldStayDockedAlways", 2},
};

// One attack order on the targets for every squadron of the group; nothing for no targets.
void AttackWith(ENTGroup& group, const Selection& targets, int32_t player, bool kamikaze)
{
    // Callers rely on this test: a target group without ships, a player without awake ships or a
    // hardpoint that no ship has all end here, and the squadrons keep the commands they had.
    if (targets.count() == 0)
        return;
    for (Squadron* squadron : Members(group)) {
        squadron->orderAttackCommand(targets, static_cast<uint32_t>(player), Command::CO_Script, false, false,
                                     vector3(0.0f, 0.0f, 0.0f));
        // The suicide mark belongs to the attack command, not to the order, so the order has to
        // come first and the command is then fetched back from the squadron. When no attack
        // command can be fetched, the mark is passed over.
        if (kamikaze)
            if (auto* attack = dynamic_cast<AttackCommand*>(squadron->tryToGetCommand(COMMAND_Attack)))
                attack->kamikaze();
    }
}

// True as soon as one ship of the target squadron is in the attacker's target list. Only an attack
// command counts; a squadron that is guarding or moving near the target gives false.
bool AttacksAnyOf(const Squadron* attacker, const Squadron* target)
{
    const auto* attack = dynamic_cast<const AttackCommand*>(attacker->tryToGetCommand(COMMAND_Attack));
    if (attack == nullptr)
        return false;
    const Selection& ships = target->getShipSelection();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (ships[i] != nullptr && attack->m_targetList.has(ships[i]))
            return true;
    return false;
}

}  // namespace

// The index, the volume and the group are checked in this order and the first failure returns, so
// one bad call writes one trace even when several arguments are wrong.
void EntGroup_Move(int player, const char* name, const char* volumeName)
{
    if (!PlayerIndexOk("EntGroup_Move", player))
        return;
    const Volume* volume = GameQuery::FindVolumeByName(volumeName, GameQuery::kAnyVolumeKind);
    if (volume == nullptr) {
        sagaTracef("EntGroup_Move: could not find object to move to (%s)", Text(volumeName));
        return;
    }
    ENTGroup* group = Find("EntGroup_Move", name);
    if (group == nullptr)
        return;
    // Every squadron gets the same point, the position of the volume; no offsets between the
    // squadrons are worked out here.
    for (Squadron* squadron : Members(*group))
        squadron->orderMoveCommand(volume->getPosition(), static_cast<uint32_t>(player), false, Command::CO_Script);
}

void EntGroup_MoveToEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_MoveToEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_MoveToEntGroup", targetName);
    if (target == nullptr || target->getSquadrons().empty())
        return;
    const Ship* ship = FirstShipOf(target->getSquadrons()[0]);
    // The owner of the group's first squadron gives the orders for the whole group, so a group
    // that is empty or whose first squadron has no owner is left alone without a trace.
    if (ship == nullptr || group->getSquadrons().empty() || group->getSquadrons()[0]->getPlayerOwner() == nullptr)
        return;
    const int32_t player = OwnerIndex(group->getSquadrons()[0]);
    const float radius = ship->getBoundingSphere().Radius;
    const vector3 centre = ship->getPosition();
    for (Squadron* squadron : Members(*group)) {
        const vector3 d = squadron->getPositionDtrm() - centre;
        // InverseLength takes the squared length, so the scale is the radius divided by the
        // distance. For a ship at the origin with radius 50 and a squadron at (300, 0, 400), the
        // distance is 500, the scale 0.1 and the offset (30, 0, 40), which is 50 long. The offset
        // is relative to the ship, which is why it is passed together with the ship's id and the
        // centre is not added back.
        const float scale = TeamActionsApproach::InverseLength(d.x * d.x + d.y * d.y + d.z * d.z) * radius;
        squadron->orderMoveToEntCommand(ship->getEntID(), vector3(d.x * scale, d.y * scale, d.z * scale),
                                        static_cast<uint32_t>(player), Command::CO_Script);
    }
}

void EntGroup_Stop(int player, const char* name)
{
    if (!PlayerIndexOk("EntGroup_Stop", player))
        return;
    if (ENTGroup* group = Find("EntGroup_Stop", name))
        for (Squadron* squadron : Members(*group))
            squadron->orderIdleCommand(static_cast<uint32_t>(player), Command::CO_Script);
}

void EntGroup_Resource(int player, const char* name)
{
    if (!PlayerIndexOk("EntGroup_Resource", player))
        return;
    if (ENTGroup* group = Find("EntGroup_Resource", name)) {
        // An empty selection names no particular resource, and the one selection serves every
        // squadron of the group.
        const Selection none(kTargetMask);
        for (Squadron* squadron : Members(*group))
            squadron->orderResourceCommand(none, static_cast<uint32_t>(player), Command::CO_Script);
    }
}

void EntGroup_Attack(int player, const char* name, const char* targetName)
{
    if (!PlayerIndexOk("EntGroup_Attack", player))
        return;
    ENTGroup* group = Find("EntGroup_Attack", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_Attack", targetName);
    if (target == nullptr)
        return;
    Selection targets(kTargetMask);
    AppendShips(*target, targets);
    AttackWith(*group, targets, player, false);
}

// Here the player is the one attacked, unlike in EntGroup_Attack, where it is the one giving the
// order. The order is given under the group's own player index.
void EntGroup_AttackPlayer(const char* name, int player)
{
    if (!PlayerIndexOk("EntGroup_AttackPlayer", player))
        return;
    ENTGroup* group = Find("EntGroup_AttackPlayer", name);
    if (group == nullptr || group->getSquadrons().empty())
        return;
    const Player* victim = universe->getPlayer(static_cast<uint32_t>(player));
    if (victim == nullptr) {
        sagaTracef("EntGroup_AttackPlayer: could not find player (%d)", player);
        return;
    }
    // Only ships awake at the time of the call are taken as targets, so ships asleep are not in
    // the list.
    const Selection targets(kTargetMask, victim->getAwakeShips());
    AttackWith(*group, targets, group->getPlayerIndex(), false);
}

void EntGroup_AttackEntGroupHardPoint(const char* name, const char* targetName, const char* hardpoint)
{
    ENTGroup* group = Find("EntGroup_AttackEntGroupHardPoint", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_AttackEntGroupHardPoint", targetName);
    if (target == nullptr)
        return;
    // The targets are subsystems, not ships. Each ship of the target group adds the part it has
    // under the hardpoint name, and a ship without one adds nothing, so one order can cover the
    // same hardpoint on several ships.
    Selection targets(kTargetMask);
    for (const Squadron* squadron : target->getSquadrons()) {
        const Selection& ships = squadron->getShipSelection();
        for (uint32_t i = 0; i < ships.count(); ++i)
            if (const Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr)
                if (SubSystem* part = ship->getSubSystem(Text(hardpoint)))
                    targets.push_back(part);
    }
    AttackWith(*group, targets, group->getPlayerIndex(), false);
}

void EntGroup_Kamikaze(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_Kamikaze", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_Kamikaze", targetName);
    if (target == nullptr)
        return;
    Selection targets(kTargetMask);
    AppendShips(*target, targets);
    // Differs from EntGroup_Attack in the last argument, which marks the attack commands as
    // suicide attacks, and in taking the player from the group instead of from the script.
    AttackWith(*group, targets, group->getPlayerIndex(), true);
}

void EntGroup_CaptureEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_CaptureEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_CaptureEntGroup", targetName);
    if (target == nullptr)
        return;
    // A single ship stands for the whole target group, and every squadron of the capturing group
    // is sent to it.
    const Ship* ship = GroupLibrary::FirstShip(target);
    if (ship == nullptr)
        return;
    for (Squadron* squadron : Members(*group))
        squadron->orderCaptureCommand(ship->getEntID(), static_cast<uint32_t>(ShipOwnerIndex(ship)), Command::CO_Script);
}

void EntGroup_GuardEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_GuardEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_GuardEntGroup", targetName);
    if (target == nullptr || group->getSquadrons().empty() || target->getSquadrons().empty())
        return;
    // Only the first squadron of the target group is guarded. With three squadrons in the target
    // group, the ships of the second and third are not in the selection.
    const Selection targets(kTargetMask, target->getSquadrons()[0]->getShipSelection());
    for (Squadron* squadron : Members(*group))
        squadron->orderGuardCommand(targets, static_cast<uint32_t>(target->getPlayerIndex()), Command::CO_Script,
                                    vector3(0.0f, 0.0f, 0.0f));
}

void EntGroup_SalvageEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_SalvageEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_SalvageEntGroup", targetName);
    if (target == nullptr || group->getSquadrons().empty())
        return;
    // The first squadron with a ship in its first slot supplies the one salvage target. If the
    // target group holds an empty squadron A followed by B and C, everyone is sent to the first
    // ship of B.
    for (const Squadron* candidate : target->getSquadrons())
        if (const Ship* ship = FirstShipOf(candidate)) {
            for (Squadron* squadron : Members(*group))
                squadron->orderSalvageCommand(ship->getEntID(), static_cast<uint32_t>(target->getPlayerIndex()),
                                              Command::CO_Script);
            // Ends the search after one round of orders; without it each later squadron of the
            // target group would have the whole group ordered again.
            return;
        }
}

void EntGroup_RepairEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = Find("EntGroup_RepairEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = Find("EntGroup_RepairEntGroup", targetName);
    if (target == nullptr || group->getSquadrons().empty() || target->getSquadrons().empty())
        return;
    Selection targets(kTargetMask);
    // All ships of all target squadrons go into one selection, where EntGroup_GuardEntGroup takes
    // the first squadron's ships alone.
    AppendShips(*target, targets);
    for (Squadron* squadron : Members(*group))
        squadron->orderRepairCommand(targets, static_cast<uint32_t>(group->getPlayerIndex()), Command::CO_Script,
                                     vector3(0.0f, 0.0f, 0.0f));
}

void EntGroup_EnterHyperSpaceOffMap(const char* name)
{
    // Each squadron is ordered under its own owner, so a group with squadrons of several players
    // needs no common player index.
    if (ENTGroup* group = Find("EntGroup_EnterHyperSpace", name))
        for (Squadron* squadron : Members(*group))
            squadron->orderOffMapHyperspaceCommand(static_cast<uint32_t>(OwnerIndex(squadron)), Command::CO_Script, true);
}

void EntGroup_Despawn(const char* name)
{
    if (ENTGroup* group = Find("EntGroup_Despawn", name)) {
        // One index, that of the group, is used for every squadron, even for those whose own owner
        // differs.
        const int32_t player = group->getPlayerIndex();
        for (Squadron* squadron : Members(*group))
            squadron->orderDespawnCommand(static_cast<uint32_t>(player), Command::CO_Script);
    }
}

// Works in two passes over one list: first every squadron is idled, then the parade orders are
// given, so that no squadron takes its place while others still follow earlier orders.
void EntGroup_ParadeEntGroup(const char* name, const char* centreName, int mode)
{
    ENTGroup* group = Find("EntGroup_ParadeEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* centreGroup = GroupLibrary::FindQuiet(centreName);
    const Ship* centre = centreGroup != nullptr ? GroupLibrary::FirstShip(centreGroup) : nullptr;
    // A missing centre group or one without a ship is no failure and writes no trace: the parade
    // order is still given, with a default EntID in place of a ship's.
    const EntID centreId = centre != nullptr ? centre->getEntID() : EntID();
    const std::vector<Squadron*> squadrons = Members(*group);
    for (Squadron* squadron : squadrons)
        squadron->orderIdleCommand(static_cast<uint32_t>(OwnerIndex(squadron)), Command::CO_Script);
    for (Squadron* squadron : squadrons) {
        // A squadron that is also in the centre group has been idled by the first pass but gets no
        // parade order, so it does not parade round itself.
        if (centreGroup != nullptr && centreGroup->findSquadron(squadron))
            continue;
        // Modes 1 and 2 drop every command before the parade order, including the idle order of
        // the first pass; with other modes that idle order is not cleared here. The mode is handed
        // on unchanged in all cases.
        if (mode == 1 || mode == 2)
            squadron->killAllCommands();
        squadron->orderParadeCommand(centreId, static_cast<uint32_t>(OwnerIndex(squadron)), Command::CO_Script, mode);
    }
}

void EntGroup_FollowPath(const char* name, const char* pathName, bool loop, bool finalCommand, bool attackMove)
{
    ENTGroup* group = Find("EntGroup_FollowPath", name);
    if (group == nullptr)
        return;
    WaypointPath* path = universe->getPathList().getPathByName(Text(pathName));
    if (path == nullptr) {
        sagaTracef("EntGroup_FollowPath: could not find AI path (%s)", Text(pathName));
        return;
    }
    const int32_t player = group->getPlayerIndex();
    const std::vector<vector3> points = path->getPathPoints();
    for (Squadron* squadron : Members(*group)) {
        const Ship* first = FirstShipOf(squadron);
        // The starting waypoint is measured from the first ship, so a squadron without one has no
        // place to start from and is skipped while the rest still go.
        if (first == nullptr)
            continue;
        // Each squadron joins the path at the waypoint nearest to it and not at the beginning. On
        // a path of points 0 to 4, a squadron beside point 3 starts at 3 while another of the same
        // group beside point 0 starts at 0.
        const auto start = static_cast<uint32_t>(path->findClosestPointIndex(first->getPosition()));
        squadron->orderWaypointMoveCommand(static_cast<uint32_t>(player), points, loop, start, finalCommand, attackMove,
                                           Command::CO_Script, EntID());
    }
}

// Compares each squadron of the group with every squadron of the universe, so the cost grows with
// the product of the two counts.
void EntGroup_MakeUntargeted(const char* name)
{
    ENTGroup* group = Find("EntGroup_MakeUntargeted", name);
    if (group == nullptr)
        return;
    for (const Squadron* squadron : Members(*group)) {
        // A squadron without ships cannot be in a target list, so the walk over the whole universe
        // is saved.
        if (squadron->getShipSelection().count() == 0)
            continue;
        // Only the squadron itself is excluded, not the rest of its group: a member that attacks
        // another member is idled too. The order carries CO_Internal, where the other orders here
        // carry CO_Script.
        for (const auto& [id, other] : universe->getSquadronIDMap())
            if (other != nullptr && other != squadron && AttacksAnyOf(other, squadron))
                other->orderIdleCommand(static_cast<uint32_t>(OwnerIndex(other)), Command::CO_Internal);
    }
}

}  // namespace luateamactions

bool LuaTeamActionsLib::Register(LuaConfig& state)
{
    // The constants form two sets that each run from 0 to 2, so AggressiveTactics and
    // ShipHoldLaunch are the same number to a script, and the called function alone decides what
    // it means.
    for (const LuaTeamActionsLib::Constant& constant : luateamactions::kActionConstants)
        state.SetNumber(constant.name, constant.value);
    using LuaBinding::Bind;
    using namespace luateamactions;
// The function's own identifier becomes its script name, so renaming a function here also renames
// it for every mission script. The usage text is written by hand and has to be kept in step with
// the parameters. StoreLuaBindingObj takes the binding object, and DeRegister clears what was
// stored.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(EntGroup_Move, "EntGroup_Move(player, group, volume)");
    QV_BIND(EntGroup_MoveToEntGroup, "EntGroup_MoveToEntGroup(group, target)");
    QV_BIND(EntGroup_Stop, "EntGroup_Stop(player, group)");
    QV_BIND(EntGroup_SwitchOwner, "EntGroup_SwitchOwner(group, player)");
    QV_BIND(EntGroup_Attack, "EntGroup_Attack(player, group, target)");
    QV_BIND(EntGroup_AttackPlayer, "EntGroup_AttackPlayer(group, player)");
    QV_BIND(EntGroup_Resource, "EntGroup_Resource(player, group)");
    QV_BIND(EntGroup_DockEntGroup, "EntGroup_DockEntGroup(group, carriers)");
    QV_BIND(EntGroup_DockEntGroupAndStayDocked, "EntGroup_DockEntGroupAndStayDocked(group, carriers)");
    QV_BIND(EntGroup_ChangePower, "EntGroup_ChangePower(group, weapon, flag)");
    QV_BIND(EntGroup_Launch, "EntGroup_Launch(group, carriers)");
    QV_BIND(EntGroup_SetAutoLaunch, "EntGroup_SetAutoLaunch(group, setting)");
    QV_BIND(EntGroup_OwnedBy, "EntGroup_OwnedBy(group)");
    QV_BIND(EntGroup_AttackEntGroupHardPoint, "EntGroup_AttackEntGroupHardPoint(group, target, hardpoint)");
    QV_BIND(EntGroup_GetHardPointHealth, "EntGroup_GetHardPointHealth(group, hardpoint)");
    QV_BIND(EntGroup_CaptureEntGroup, "EntGroup_CaptureEntGroup(group, target)");
    QV_BIND(EntGroup_CreateSubSystem, "EntGroup_CreateSubSystem(group, subsystem)");
    QV_BIND(EntGroup_GuardEntGroup, "EntGroup_GuardEntGroup(group, target)");
    QV_BIND(EntGroup_ExitHyperSpace, "EntGroup_ExitHyperSpace(group, volume)");
    QV_BIND(EntGroup_ExitHyperSpaceEntGroup, "EntGroup_ExitHyperSpaceEntGroup(group, target, distance)");
    QV_BIND(EntGroup_EnterHyperSpaceOffMap, "EntGroup_EnterHyperSpaceOffMap(group)");
    QV_BIND(EntGroup_AvoidanceIgnore, "EntGroup_AvoidanceIgnore(group, ignored)");
    QV_BIND(EntGroup_ResetAvoidanceIgnore, "EntGroup_ResetAvoidanceIgnore(group)");
    QV_BIND(EntGroup_CreateShip, "EntGroup_CreateShip(group, type)");
    QV_BIND(EntGroup_DoDamageProximityEntGroup, "EntGroup_DoDamageProximityEntGroup(group, player, damage, radius)");
    QV_BIND(EntGroup_FormHyperspaceGate, "EntGroup_FormHyperspaceGate(group, partner)");
    QV_BIND(EntGroup_UseHyperspaceGate, "EntGroup_UseHyperspaceGate(group, gates)");
    QV_BIND(EntGroup_Create, "EntGroup_Create(group)");
    QV_BIND(EntGroup_Clear, "EntGroup_Clear(group)");
    QV_BIND(EntGroup_FillShipsByType, "EntGroup_FillShipsByType(target, source, type)");
    QV_BIND(EntGroup_FillShipsByFamily, "EntGroup_FillShipsByFamily(target, source, kind, member)");
    QV_BIND(EntGroup_RemoveType, "EntGroup_RemoveType(group, type)");
    QV_BIND(EntGroup_Despawn, "EntGroup_Despawn(group)");
    QV_BIND(EntGroup_Spawn, "EntGroup_Spawn(group, volume)");
    QV_BIND(EntGroup_FillUnion, "EntGroup_FillUnion(target, first, second)");
    QV_BIND(EntGroup_FillCompare, "EntGroup_FillCompare(target, first, second)");
    QV_BIND(EntGroup_FillSubstract, "EntGroup_FillSubstract(target, first, second)");
    QV_BIND(EntGroup_EntGroupAdd, "EntGroup_EntGroupAdd(target, source)");
    QV_BIND(EntGroup_ParadeEntGroup, "EntGroup_ParadeEntGroup(group, centre, mode)");
    QV_BIND(EntGroup_FollowPath, "EntGroup_FollowPath(group, path, loop, finalCommand, attackMove)");
    QV_BIND(EntGroup_SetCaptureState, "EntGroup_SetCaptureState(group, state)");
    QV_BIND(EntGroup_DockEntGroupInstant, "EntGroup_DockEntGroupInstant(group, carriers)");
    QV_BIND(EntGroup_SetTactics, "EntGroup_SetTactics(group, tactics)");
    QV_BIND(EntGroup_SpawnNewShipInEntGroup, "EntGroup_SpawnNewShipInEntGroup(player, type, squadron, group, volume)");
    QV_BIND(EntGroup_DeployMines, "EntGroup_DeployMines(group, volume, spacing)");
    QV_BIND(EntGroup_UnRestrictBuildOption, "EntGroup_UnRestrictBuildOption(group, item)");
    QV_BIND(EntGroup_RestrictBuildOption, "EntGroup_RestrictBuildOption(group, item)");
    QV_BIND(EntGroup_FormStrikeGroup, "EntGroup_FormStrikeGroup(group, formation)");
    QV_BIND(EntGroup_SetFiredAtEntGroup, "EntGroup_SetFiredAtEntGroup(shooters, target, weapon)");
    QV_BIND(EntGroup_SetHealth, "EntGroup_SetHealth(group, fraction)");
    QV_BIND(EntGroup_TakeDamage, "EntGroup_TakeDamage(group, fraction)");
    QV_BIND(EntGroup_FillBattleScar, "EntGroup_FillBattleScar(group, scar)");
    QV_BIND(EntGroup_FillBattleScar_Debug, "EntGroup_FillBattleScar_Debug(group, scar, amount)");
    QV_BIND(EntGroup_SalvageEntGroup, "EntGroup_SalvageEntGroup(group, target)");
    QV_BIND(EntGroup_RepairEntGroup, "EntGroup_RepairEntGroup(group, target)");
    QV_BIND(EntGroup_SelectEntGroup, "EntGroup_SelectEntGroup(group)");
    QV_BIND(EntGroup_AbilityActivate, "EntGroup_AbilityActivate(group, ability, flag)");
    QV_BIND(EntGroup_ForceStayDockedIfDocking, "EntGroup_ForceStayDockedIfDocking(group)");
    QV_BIND(EntGroup_LoadPersistantData, "EntGroup_LoadPersistantData(type)");
    QV_BIND(EntGroup_SetMadState, "EntGroup_SetMadState(group, state)");
    QV_BIND(EntGroup_ManualEngineGlow, "EntGroup_ManualEngineGlow(group, strength)");
    QV_BIND(EntGroup_AutoEngineGlow, "EntGroup_AutoEngineGlow(group)");
    QV_BIND(EntGroup_AllowPassiveActionsAlways, "EntGroup_AllowPassiveActionsAlways(group, flag)");
    QV_BIND(EntGroup_SetHardPointHealth, "EntGroup_SetHardPointHealth(group, hardpoint, fraction)");
    QV_BIND(EntGroup_SetInvulnerability, "EntGroup_SetInvulnerability(group, flag)");
    QV_BIND(EntGroup_SetInvulnerabilityOfHardPoint, "EntGroup_SetInvulnerabilityOfHardPoint(group, hardpoint, flag)");
    QV_BIND(EntGroup_Kamikaze, "EntGroup_Kamikaze(group, target)");
    QV_BIND(EntGroup_SetSwitchOwnerFlag, "EntGroup_SetSwitchOwnerFlag(group, flag)");
    QV_BIND(EntGroup_DeSelectAll, "EntGroup_DeSelectAll()");
    QV_BIND(EntGroup_SetBuildSpeedMultiplier, "EntGroup_SetBuildSpeedMultiplier(group, multiplier)");
    QV_BIND(EntGroup_SetAsDeployed, "EntGroup_SetAsDeployed(group)");
    QV_BIND(EntGroup_SetTeamColours, "EntGroup_SetTeamColours(group, teamColour, stripeColour, badgeTexture)");
    QV_BIND(EntGroup_SetCaptureAlwaysDisables, "EntGroup_SetCaptureAlwaysDisables(group, flag)");
    QV_BIND(EntGroup_SetDisplayedRestrictedHardpoint, "EntGroup_SetDisplayedRestrictedHardpoint(group, value)");
    QV_BIND(EntGroup_MakeSelectable, "EntGroup_MakeSelectable(group, flag)");
    QV_BIND(EntGroup_IsSelectable, "EntGroup_IsSelectable(group)");
    QV_BIND(EntGroup_MakeUntargeted, "EntGroup_MakeUntargeted(group)");
    QV_BIND(EntGroup_InWorldBound, "EntGroup_InWorldBound(group, inner)");
    QV_BIND(EntGroup_SetHidden, "EntGroup_SetHidden(group, flag)");
#undef QV_BIND
    // No step above reports a failure, so the result is true on every call.
    return true;
}

// The counterpart of the binding half of Register. The constants written with SetNumber are not
// reset here.
void LuaTeamActionsLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
