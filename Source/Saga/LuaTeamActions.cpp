/*
 * Carries out what mission scripts ask of named squadron groups: changing which squadrons a group
 * holds, and giving those squadrons move, attack, guard, mine-laying and similar orders. Register
 * sets the script constants and binds the functions; DeRegister clears the stored bindings. A call
 * typically finds its group by name, checks its arguments, then walks the squadrons and orders
 * each one that has a ship. Functions that change membership first ask whether the script may
 * change that group. The groups live in the universe and are shared by the functions, so the order
 * of emptying and reading matters when one group is both source and target.
 */
#include "Source/Saga/LuaTeamActions.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActionsApproach.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

using GroupLibrary::Changeable;
using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;
using GroupLibrary::ShipOf;

namespace {

// The trace channel for every message here; the shared lookup and the change check receive it too,
// so their messages land in the same place.
constexpr const char* kChannel = "SGAction";
// Marks an order as coming from a script. The idle orders of EntGroup_MakeUntargeted are the
// exception and carry CO_Internal.
constexpr Command::CommandOrigin kScript = Command::CO_Script;
// The selections handed to commands: marked, as every selection built for one order.
constexpr SelectionFlagMask kTargetMask = 2;
// The radius of the sphere a point volume gives the mine layers.
constexpr float kPointMineRadius = 2000.0f;

// Turns a null string from a script into an empty one, because strcmp, strlen and a %s in a trace
// all need a real pointer.
const char* ActionText(const char* s) { return s != nullptr ? s : ""; }

// The lookup for a group the call cannot do without: a null answer ends the call. Where a missing
// group is acceptable, or gets a message of its own, the code uses GroupLibrary::FindQuiet
// instead.
ENTGroup* FindActionGroup(const char* caller, const char* name) { return GroupLibrary::Find(kChannel, caller, name); }

// In the order they are set.
const LuaTeamActionsLib::Constant kConstants[] = {
    {"AggressiveTactics", 0},
    {"OffensiveROE", 0},
    {"DefensiveTactics", 1},
    {"DefensiveROE", 1},
    {"PassiveTactics", 2},
    {"PassiveROE", 2},
    {"DamageStance", 0},
    {"AggressiveStance", 0},
    {"EvasiveStance", 1},
    {"NeutralStance", 2},
    {"ShipHoldLaunch", 0},
    {"ShipHoldStayDockedUpToLimit", 1},
    {"ShipHoldStayDockedAlways", 2},
    {"COMMAND_Idle", COMMAND_Idle},
    {"COMMAND_Move", COMMAND_Move},
    {"COMMAND_Attack", COMMAND_Attack},
    {"COMMAND_Build", COMMAND_Build},
    {"COMMAND_Dock", COMMAND_Dock},
    {"COMMAND_Resource", COMMAND_Resource},
    {"COMMAND_Launch", COMMAND_Launch},
    {"COMMAND_WaypointMove", COMMAND_WaypointMove},
    {"COMMAND_Parade", COMMAND_Parade},
    {"COMMAND_Guard", COMMAND_Guard},
    {"COMMAND_Capture", COMMAND_Capture},
    {"COMMAND_Hyperspace", COMMAND_Hyperspace},
    {"COMMAND_MoveToEnt", COMMAND_MoveToEnt},
    {"COMMAND_FormHyperspaceGate", COMMAND_FormHyperspaceGate},
    {"COMMAND_HyperspaceViaGate", COMMAND_HyperspaceViaGate},
    {"COMMAND_Repair", COMMAND_Repair},
    {"COMMAND_Retire", COMMAND_Retire},
    {"COMMAND_Despawn", COMMAND_Despawn},
    {"COMMAND_LayMines", COMMAND_LayMines},
    {"COMMAND_Salvage", COMMAND_Salvage},
    {"COMMAND_AttackMove", COMMAND_AttackMove},
    {"COMMAND_RallyParade", COMMAND_RallyParade},
    {"COMMAND_NumCommands", COMMAND_Count},
    {"VisNone", 0},
    {"VisSecondary", 1},
    {"VisFull", 2},
};

// Also vouches for the universe: once this has answered true, a caller may use `universe` without
// testing it again, as EntGroup_AttackSelection and EntGroup_AttackPlayer do.
bool PlayerIndexOk(const char* caller, int player)
{
    // The sign is tested before the cast, since -1 as a uint32_t would be 4294967295. With two
    // players, 0 and 1 pass while 2 and -1 are traced.
    if (universe != nullptr && player >= 0 && static_cast<uint32_t>(player) < universe->getPlayerCount())
        return true;
    sagaTracef(kChannel, "%s: bad player index %d", caller, player);
    return false;
}

// Empties a group the script may change; false (traced) for a player's group.
bool Empty(const char* caller, ENTGroup& group)
{
    // Permission comes before the clearing, so a refused group keeps its squadrons. Callers stop
    // on false, before anything is added.
    if (!Changeable(kChannel, caller, group))
        return false;
    group.getSquadrons().clear();
    return true;
}

// Counts squadrons, not ships. This is the number the fill and filter functions hand back to the
// script.
int Count(const ENTGroup& group) { return static_cast<int>(group.getSquadrons().size()); }

// The squadrons of `a` that are (or are not) in `b`, in a's order.
std::vector<Squadron*> Matching(const ENTGroup& a, const ENTGroup& b, bool inB)
{
    // The result is a separate vector, so the caller may empty `a` afterwards and still use it.
    // With a = {1, 2, 3} and b = {2, 3, 4}, inB true gives {2, 3} and inB false gives {1}.
    std::vector<Squadron*> out;
    for (Squadron* squadron : a.getSquadrons())
        if (b.findSquadron(squadron) == inB)
            out.push_back(squadron);
    return out;
}

// Takes a vector rather than a group, so that the target may be the very group the squadrons were
// collected from.
void AddAll(ENTGroup& group, const std::vector<Squadron*>& squadrons)
{
    for (Squadron* squadron : squadrons)
        group.addSquadronToENTGroup(squadron);
}

// The filter actions: into a target (emptied first unless `add`) or, with the source's name equal
// to the target's, on the target in place.
int Filter(const char* caller, const char* missingSource, const char* targetName, const char* sourceName,
           const char* filterName, const char* value, bool include, bool add)
{
    // `caller` names the script function in the lookup, permission and filter messages,
    // `missingSource` in the message for a source that is not found. Each failure answers 0.
    ENTGroup* target = FindActionGroup(caller, targetName);
    if (target == nullptr)
        return 0;
    // Needed on both paths, because filtering in place erases from the target just as filling it
    // does.
    if (!Changeable(kChannel, caller, *target))
        return 0;
    // Decided by comparing the names byte for byte, with null read as an empty name. In place, the
    // target is its own source and `add` plays no part.
    const bool inPlace = std::strcmp(ActionText(targetName), ActionText(sourceName)) == 0;
    ENTGroup* source = target;
    if (!inPlace) {
        // The emptying comes before the source and the filter name are checked. A missing source
        // or a bad filter therefore leaves the target empty, or with `add` leaves it holding what
        // it had.
        if (!add)
            target->getSquadrons().clear();
        source = GroupLibrary::FindQuiet(sourceName);
        if (source == nullptr) {
            sagaTracef(kChannel, "%s: could not find entgroup (%s)", missingSource, ActionText(sourceName));
            return 0;
        }
    }
    // The filter name is turned into its type once, ahead of the loops, so a bad name is traced a
    // single time and not once per squadron.
    const SquadronFilterType filter = squadronFilterTypeFromString(filterName);
    if (filter == SFT_Invalid) {
        sagaTracef(kChannel, "%s: bad filter type (%s)", caller, ActionText(filterName));
        return 0;
    }
    // In place, the failures are erased from the list; emptying it and filling it again would lose
    // the squadrons that are still to be tested.
    if (inPlace) {
        SquadronList& list = target->getSquadrons();
        for (auto it = list.begin(); it != list.end();) {
            // Comparing with `include` lets one loop serve both directions: with true the
            // squadrons that pass stay, with false those that fail stay. The iterator advances
            // only when a squadron is kept, because erase already returns the next position.
            if ((*it)->passesFilter(filter, ActionText(value), nullptr) == include)
                ++it;
            else
                it = list.erase(it);
        }
    } else {
        // The same test as in place, but here a match is added to the target and the source is
        // left as it is.
        for (Squadron* squadron : Members(*source))
            if (squadron->passesFilter(filter, ActionText(value), nullptr) == include)
                target->addSquadronToENTGroup(squadron);
    }
    // The whole size of the target. With `add`, a target that held 2 squadrons and gained 3 new
    // ones answers 5.
    return Count(*target);
}

// A selection (marked) of the group's ships.
Selection ShipsSelection(const ENTGroup& group)
{
    // The selection comes out empty when the group has no ships. The attack and capture functions
    // test for that and then give no order.
    Selection selection(kTargetMask);
    GroupLibrary::ShipsOf(group, selection);
    return selection;
}

// A null ship becomes a default EntID, which is how the salvage, parade and custom orders say that
// no particular ship was found.
EntID IdOf(const Ship* ship) { return ship != nullptr ? ship->getEntID() : EntID(); }

// The squadrons of the group that may take part in a strike group: awake, in real space, not being
// salvaged or captured, not docked.
SquadronList StrikeGroupEligible(const ENTGroup& group)
{
    // The list is built apart from the group, so forming or leaving a strike group works on this
    // list and not on the group's own.
    SquadronList list(SquadronList::SL_Transient);
    for (Squadron* squadron : group.getSquadrons()) {
        // One of these states is enough to leave the squadron out; the others of the group are
        // still considered.
        if (squadron->m_sleeping || squadron->isInHyperspace() || squadron->isBeingSalCap())
            continue;
        // Having a dock command is not enough to be left out: a squadron still on its way to dock
        // stays eligible, and only one already docked is skipped. Without a dock command the cast
        // gives null and the squadron is kept.
        if (const auto* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)))
            if (dock->isDocked())
                continue;
        list.push_back_no_find(squadron);
    }
    return list;
}

// Every squadron gets the same point; nothing here spreads them out. The order is given under the
// player index passed in, not under each squadron's owner, and a squadron without a ship is passed
// over.
void MoveTo(ENTGroup& group, const vector3& point, int player)
{
    for (Squadron* squadron : Members(group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderMoveCommand(point, player, false, kScript);
}

// All squadrons share one target selection, and the order carries the player index the script
// gave. Functions that take no ordering player use OwnerIndex for each squadron instead.
void AttackWith(const ENTGroup& group, const Selection& targets, int player)
{
    for (Squadron* squadron : Members(group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderAttackCommand(targets, player, kScript, false, false, vector3::zero, false);
}

// Hands the point lists to the group's mine layers in list order.
void LayMines(const char* group, std::list<std::list<vector3>>& lists)
{
    // The three mine functions all end here, so a missing group or one without mine layers is
    // traced as EntGroup_DeployMines whichever of them was called.
    ENTGroup* layers = FindActionGroup("EntGroup_DeployMines", group);
    if (layers == nullptr)
        return;
    // The able squadrons are gathered first so that position i among them can be matched with list
    // i. Pairing while walking the group would waste a list on each squadron that cannot lay
    // mines.
    std::vector<Squadron*> able;
    for (Squadron* squadron : Members(*layers))
        if (ShipOf(squadron) != nullptr && squadron->canExecuteOrder(OrderType::LayMines))
            able.push_back(squadron);
    if (able.empty()) {
        sagaTracef(kChannel, "EntGroup_DeployMines: no mine layer squadrons in group (%s)", ActionText(group));
        return;
    }
    auto points = lists.begin();
    // Stops at whichever runs out first. With 3 layers and 2 lists the third layer gets no order,
    // and with no lists at all nobody does.
    for (size_t i = 0; i < able.size() && points != lists.end(); ++i, ++points)
        able[i]->orderLayMinesCommand(*points, OwnerIndex(able[i]), kScript);
}

// The number of mine layers of the group (the squadrons able to lay mines); the group missing
// is traced by the count.
uint32_t MineLayers(const char* group)
{
    // Counts through the ability filter, while LayMines chooses with canExecuteOrder. The two need
    // not agree, which is why the pairing there is bounded on both sides.
    return luateamquery::EntGroup_CountByFilterInclude(group, "Ability", "LayMines");
}

}  // namespace

namespace luateamactions {

// ---- Membership ----

void EntGroup_Create(const char* name)
{
    // Answers nothing to the script; EntGroup_CreateIfNotExist is the one that tells whether a
    // group was made.
    if (universe != nullptr)
        universe->getENTGroupManager().addENTGroup(ActionText(name));
}

bool EntGroup_CreateIfNotExist(const char* name)
{
    // Uses the quiet lookup, since a name that is not there yet is the expected case and deserves
    // no trace.
    if (universe == nullptr || GroupLibrary::FindQuiet(name) != nullptr)
        return false;
    // True means this call made the group. False covers three cases: the group was there already,
    // there is no universe, or the manager gave no group back.
    return universe->getENTGroupManager().addENTGroup(ActionText(name)) != nullptr;
}

void EntGroup_Clear(const char* name)
{
    // The answer of Empty is not needed, because nothing follows the clearing; a refusal has
    // already been traced.
    if (ENTGroup* group = FindActionGroup("EntGroup_Clear", name))
        Empty("EntGroup_Clear", *group);
}

void EntGroup_Copy(const char* targetName, const char* sourceName)
{
    if (universe == nullptr)
        return;
    // The target is asked for before the source is looked up, so its name is added even when the
    // source turns out to be missing. Only this membership function and the two create functions
    // can add a group.
    ENTGroup* target = universe->getENTGroupManager().addENTGroup(ActionText(targetName));
    ENTGroup* source = GroupLibrary::FindQuiet(sourceName);
    if (source == nullptr) {
        sagaTracef(kChannel, "EntGroup_Copy: could not find source entgroup (%s)", ActionText(sourceName));
        return;
    }
    if (target == nullptr)
        return;
    // Read before the target is emptied: a group copied onto itself keeps its squadrons with ships.
    const std::vector<Squadron*> members = Members(*source);
    // From here on only the vector is read, not the source group, which may just have been emptied
    // if it is also the target.
    if (!Empty("EntGroup_Copy", *target))
        return;
    // Squadrons without a ship are not carried over, so the copy can be smaller than its source.
    for (Squadron* squadron : members)
        if (ShipOf(squadron) != nullptr)
            target->addSquadronToENTGroup(squadron);
}

int EntGroup_FillShipsByType(const char* targetName, const char* sourceName, const char* type)
{
    ENTGroup* target = FindActionGroup("EntGroup_FillShipsByType", targetName);
    // The target is emptied before the source is even looked up. A missing source therefore leaves
    // it empty, and the source has to be a different group, or there would be nothing left to
    // read.
    if (target == nullptr || !Empty("EntGroup_FillShipsByType", *target))
        return 0;
    ENTGroup* source = FindActionGroup("EntGroup_FillShipsByType", sourceName);
    if (source == nullptr)
        return 0;
    // Type names are compared with SameText, the library's own comparison. A squadron without a
    // ship never matches.
    for (Squadron* squadron : Members(*source))
        if (ShipOf(squadron) != nullptr && GroupLibrary::SameText(GroupLibrary::TypeName(squadron), ActionText(type)))
            target->addSquadronToENTGroup(squadron);
    return Count(*target);
}

// Answers how many squadrons remain, not how many were removed: a group of 3 with one of the type
// answers 2.
int EntGroup_RemoveType(const char* name, const char* type)
{
    ENTGroup* group = FindActionGroup("EntGroup_RemoveType", name);
    if (group == nullptr || !Changeable(kChannel, "EntGroup_RemoveType", *group))
        return 0;
    SquadronList& list = group->getSquadrons();
    for (auto it = list.begin(); it != list.end();) {
        // A squadron without a ship stays whatever its type. After an erase the loop goes on from
        // the iterator it returned, since the old one is no longer valid.
        if (ShipOf(*it) != nullptr && GroupLibrary::SameText(GroupLibrary::TypeName(*it), ActionText(type)))
            it = list.erase(it);
        else
            ++it;
    }
    return Count(*group);
}

int EntGroup_FillUnion(const char* targetName, const char* aName, const char* bName)
{
    ENTGroup* target = FindActionGroup("EntGroup_FillUnion", targetName);
    // Emptied before either source is read, so a target that is also a source adds nothing of its
    // old content. A missing source leaves the target empty.
    if (target == nullptr || !Empty("EntGroup_FillUnion", *target))
        return 0;
    ENTGroup* a = FindActionGroup("EntGroup_FillUnion", aName);
    if (a == nullptr)
        return 0;
    ENTGroup* b = FindActionGroup("EntGroup_FillUnion", bName);
    if (b == nullptr)
        return 0;
    // The target has just been emptied, so the first source can be appended without a search. A
    // squadron of the second source may be there already, hence the other call below.
    for (Squadron* squadron : Members(*a))
        target->getSquadrons().push_back_no_find(squadron);
    for (Squadron* squadron : Members(*b))
        target->getSquadrons().push_back(squadron);
    return Count(*target);
}

int EntGroup_FillIntersect(const char* targetName, const char* aName, const char* bName)
{
    ENTGroup* target = FindActionGroup("EntGroup_FillIntersect", targetName);
    if (target == nullptr || !Changeable(kChannel, "EntGroup_FillIntersect", *target))
        return 0;
    ENTGroup* a = FindActionGroup("EntGroup_FillIntersect", aName);
    if (a == nullptr)
        return 0;
    if (target != a)
        target->getSquadrons().clear();
    ENTGroup* b = FindActionGroup("EntGroup_FillIntersect", bName);
    if (b == nullptr)
        return 0;
    if (target != a)
        AddAll(*target, Matching(*a, *b, true));
    if (target != b)
        AddAll(*target, Matching(*b, *a, true));
    return Count(*target);
}

int EntGroup_FillCompare(const char* targetName, const char* aName, const char* bName)
{
    ENTGroup* target = FindActionGroup("EntGroup_FillCompare", targetName);
    // Both sources are read after this, so the target must be a third group; emptied, it would
    // have no squadrons left to compare.
    if (target == nullptr || !Empty("EntGroup_FillCompare", *target))
        return 0;
    ENTGroup* a = FindActionGroup("EntGroup_FillCompare", aName);
    if (a == nullptr)
        return 0;
    ENTGroup* b = FindActionGroup("EntGroup_FillCompare", bName);
    if (b == nullptr)
        return 0;
    // Keeps the first source's order: a = {1, 2, 3} and b = {3, 2} give {2, 3}.
    AddAll(*target, Matching(*a, *b, true));
    return Count(*target);
}

int EntGroup_FillSubtract(const char* targetName, const char* aName, const char* bName)
{
    // Unlike the other fill functions, all three groups are found and checked before anything
    // changes, so a missing source leaves the target as it was.
    ENTGroup* target = FindActionGroup("EntGroup_FillSubtract", targetName);
    if (target == nullptr)
        return 0;
    ENTGroup* a = FindActionGroup("EntGroup_FillSubtract", aName);
    if (a == nullptr)
        return 0;
    ENTGroup* b = FindActionGroup("EntGroup_FillSubtract", bName);
    if (b == nullptr)
        return 0;
    if (!Changeable(kChannel, "EntGroup_FillSubtract", *target))
        return 0;
    // A group minus itself is empty. Testing this before the next refusal means that one name
    // given three times clears the group instead of being traced.
    if (a == b) {
        target->getSquadrons().clear();
        return 0;
    }
    // Writing the result into the group being subtracted is refused: the target keeps its
    // squadrons and the script gets 0.
    if (target == b) {
        sagaTracef(kChannel, "EntGroup_FillSubtract: can't subtract (%s) from (%s) and assign to (%s)", ActionText(bName),
                   ActionText(aName), ActionText(targetName));
        return 0;
    }
    // Collected first: with the target as the first source, the kept squadrons keep their order.
    const std::vector<Squadron*> kept = Matching(*a, *b, false);
    // Safe to clear even when the target is the first source, because `kept` already holds the
    // result. For example a = {1, 2, 3} and b = {2} leave {1, 3}.
    target->getSquadrons().clear();
    AddAll(*target, kept);
    return Count(*target);
}

// Nothing is emptied, so the answer counts the squadrons the target already had as well as those
// that came in.
int EntGroup_EntGroupAdd(const char* targetName, const char* sourceName)
{
    ENTGroup* target = FindActionGroup("EntGroup_EntGroupAdd", targetName);
    if (target == nullptr || !Changeable(kChannel, "EntGroup_EntGroupAdd", *target))
        return 0;
    ENTGroup* source = FindActionGroup("EntGroup_EntGroupAdd", sourceName);
    if (source == nullptr)
        return 0;
    for (Squadron* squadron : Members(*source))
        target->getSquadrons().push_back(squadron);
    return Count(*target);
}

int EntGroup_FilterInclude(const char* target, const char* source, const char* filter, const char* value)
{
    // The last two arguments choose the behaviour in Filter: first whether a match is kept or
    // dropped, then whether the target keeps its old content. The four filter functions differ in
    // little else.
    return Filter("EntGroup_FilterInclude", "EntGroup_FilterInclude", target, source, filter, value, true, false);
}

int EntGroup_FilterExclude(const char* target, const char* source, const char* filter, const char* value)
{
    return Filter("EntGroup_FilterExclude", "EntGroup_FilterExclude", target, source, filter, value, false, false);
}

int EntGroup_AddFilterInclude(const char* target, const char* source, const char* filter, const char* value)
{
    return Filter("EntGroup_FilterInclude", "EntGroup_FilterInclude", target, source, filter, value, true, true);
}

int EntGroup_AddFilterExclude(const char* target, const char* source, const char* filter, const char* value)
{
    return Filter("EntGroup_AddFilterExclude", "EntGroup_AddFilterExclude", target, source, filter, value, false,
                  true);
}

// Afterwards the squadrons are in no group that a script may empty this way, the named one
// included. The squadrons themselves get no order and are not destroyed.
void EntGroup_RemoveFromAll(const char* name)
{
    ENTGroup* group = FindActionGroup("EntGroup_RemoveFromAll", name);
    if (group == nullptr || !Changeable(kChannel, "EntGroup_RemoveFromAll", *group))
        return;
    // A copy of the membership, taken once and used against every other group.
    const std::vector<Squadron*> members = Members(*group);
    for (const auto& entry : universe->getENTGroupManager().groups()) {
        ENTGroup* other = entry.second;
        // The group itself is left for the end, and wrapping groups are passed over and keep their
        // squadrons.
        if (other == group || other->isWrapping())
            continue;
        for (Squadron* squadron : members)
            other->getSquadrons().remove(squadron);
    }
    group->getSquadrons().clear();
}

// The first squadron with a ship decides, so a group of mixed ownership answers one owner only. A
// missing group and a group without ships both answer -1, which no valid player index can be.
int EntGroup_OwnedBy(const char* name)
{
    const ENTGroup* group = FindActionGroup("EntGroup_OwnedBy", name);
    if (group == nullptr)
        return -1;
    for (Squadron* squadron : group->getSquadrons())
        if (ShipOf(squadron) != nullptr)
            return OwnerIndex(squadron);
    return -1;
}

// Speaks for the first squadron alone; the others may be doing something else. COMMAND_Count
// stands for "no order", and scripts can compare with it as COMMAND_NumCommands.
int EntGroup_GetCurrentOrder(const char* name)
{
    const ENTGroup* group = FindActionGroup("EntGroup_GetCurrentOrder", name);
    if (group == nullptr || group->getSquadrons().empty())
        return COMMAND_Count;
    const Command* command = group->getSquadrons()[0]->getActiveCommand();
    return command != nullptr ? command->getCommandType() : COMMAND_Count;
}

void EntGroup_SetSwitchOwnerFlag(const char* name, bool flag)
{
    // Set on the group and not on its squadrons, so squadrons copied to another group do not take
    // the flag with them.
    if (ENTGroup* group = FindActionGroup("EntGroup_SetSwitchOwnerFlag", name))
        group->m_removeSwitchOwnerSquadron = flag;
}

// ---- Movement and combat orders ----

void EntGroup_Move(int player, const char* name, const char* volumeName)
{
    if (!PlayerIndexOk("EntGroup_Move", player))
        return;
    ENTGroup* group = FindActionGroup("EntGroup_Move", name);
    if (group == nullptr)
        return;
    const Volume* volume = GameQuery::FindVolumeByName(ActionText(volumeName), 3);
    if (volume == nullptr) {
        sagaTracef(kChannel, "EntGroup_Move: could not find object to move to (%s)", ActionText(volumeName));
        return;
    }
    // Only the volume's position is used. Its size and shape do not matter, and the whole group
    // heads for that one point.
    MoveTo(*group, volume->getPosition(), player);
}

void EntGroup_MoveToPoint(int player, const char* name, vector3 point)
{
    // Shares its message name with EntGroup_Move, so a trace under that name can come from either
    // function.
    if (!PlayerIndexOk("EntGroup_Move", player))
        return;
    if (ENTGroup* group = FindActionGroup("EntGroup_Move", name))
        MoveTo(*group, point, player);
}

void EntGroup_MoveToEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_MoveToEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_MoveToEntGroup", targetName);
    if (target == nullptr || target->getSquadrons().empty())
        return;
    // The target's first squadron alone is the goal. If it has no ship the call ends without a
    // trace and does not try the next squadron.
    const Ship* ship = ShipOf(target->getSquadrons()[0]);
    if (ship == nullptr)
        return;
    // The first squadron has to have an owner before any order is given, because the orders below
    // are issued under an owner's index.
    if (group->getSquadrons().empty() || group->getSquadrons()[0]->getPlayerOwner() == nullptr)
        return;
    const float radius = ship->getBoundingSphere().Radius;
    const vector3 centre = ship->getPosition();
    for (Squadron* squadron : Members(*group)) {
        // The offset points from the ship towards the squadron and is as long as the ship's
        // bounding radius, so each squadron aims at its own side of the ship. With the ship at the
        // origin, radius 50 and a squadron at (300, 0, 400), the distance is 500, the scale 50 /
        // 500 = 0.1 and the offset (30, 0, 40).
        const vector3 d = squadron->getPositionDtrm() - centre;
        const float lengthSquared = (d.x * d.x + d.y * d.y) + d.z * d.z;
        const float scale = TeamActionsApproach::InverseLength(lengthSquared) * radius;
        const vector3 offset(d.x * scale, d.y * scale, d.z * scale);
        // The order names the ship by id with an offset from it, instead of a fixed point in
        // space.
        squadron->orderMoveToEntCommand(ship->getEntID(), offset, OwnerIndex(squadron), kScript);
    }
}

void EntGroup_Stop(int player, const char* name)
{
    if (!PlayerIndexOk("EntGroup_Stop", player))
        return;
    // Each squadron gets an idle order under the given player index; the group keeps its members.
    if (ENTGroup* group = FindActionGroup("EntGroup_Stop", name))
        for (Squadron* squadron : Members(*group))
            if (ShipOf(squadron) != nullptr)
                squadron->orderIdleCommand(player, kScript);
}

void EntGroup_Resource(int player, const char* name)
{
    if (!PlayerIndexOk("EntGroup_Resource", player))
        return;
    ENTGroup* group = FindActionGroup("EntGroup_Resource", name);
    if (group == nullptr)
        return;
    // An empty selection: the order names no particular object to gather from.
    const Selection none(kTargetMask);
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderResourceCommand(none, player, kScript);
}

void EntGroup_Attack(int player, const char* name, const char* targetName)
{
    if (!PlayerIndexOk("EntGroup_Attack", player))
        return;
    ENTGroup* group = FindActionGroup("EntGroup_Attack", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_Attack", targetName);
    if (target == nullptr)
        return;
    // Built once, before the first order, so that every attacker gets the same targets. A target
    // group without ships means no order at all, and the attackers carry on as they were.
    const Selection targets = ShipsSelection(*target);
    if (!targets.empty())
        AttackWith(*group, targets, player);
}

void EntGroup_AttackSelection(int player, const char* name, const char* selectionName, bool retargetGuards)
{
    if (!PlayerIndexOk("EntGroup_Attack", player))
        return;
    ENTGroup* group = FindActionGroup("EntGroup_Attack", name);
    if (group == nullptr)
        return;
    const Selection* named = universe->getSelectionManager().getSelection(ActionText(selectionName));
    if (named == nullptr) {
        sagaTracef(kChannel, "EntGroup_Attack: could not find selection (%s)", ActionText(selectionName));
        return;
    }
    if (named->empty())
        return;
    // A marked selection built from the named one. The orders get this one, so the script's own
    // selection is only read.
    const Selection targets(kTargetMask, *named);
    for (Squadron* squadron : Members(*group)) {
        if (ShipOf(squadron) == nullptr)
            continue;
        // A squadron whose active command is a guard keeps guarding and merely has its targets
        // replaced, if the script asked for that. Any other squadron, including one without a
        // command, gets a plain attack order.
        auto* guard = dynamic_cast<GuardCommand*>(squadron->getActiveCommand());
        if (retargetGuards && guard != nullptr)
            guard->setOverrideTargets(targets);
        else
            squadron->orderAttackCommand(targets, player, kScript, false, false, vector3::zero, false);
    }
}

void EntGroup_AttackPlayer(const char* name, int player)
{
    if (!PlayerIndexOk("EntGroup_AttackPlayer", player))
        return;
    ENTGroup* group = FindActionGroup("EntGroup_AttackPlayer", name);
    if (group == nullptr)
        return;
    // The player here is the one attacked. The orders themselves go out under each attacker's own
    // owner.
    const Player* enemy = universe->getPlayer(player);
    if (enemy == nullptr) {
        sagaTracef(kChannel, "EntGroup_AttackPlayer: could not find player (%d)", player);
        return;
    }
    // Taken from the ships awake at this moment; nothing here adds ships that wake or are built
    // later.
    const Selection targets(kTargetMask, enemy->getAwakeShips());
    if (targets.empty())
        return;
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderAttackCommand(targets, OwnerIndex(squadron), kScript, false, false, vector3::zero, false);
}

void EntGroup_AttackEntGroupHardPoint(const char* name, const char* targetName, const char* subsystem)
{
    ENTGroup* group = FindActionGroup("EntGroup_AttackEntGroupHardPoint", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_AttackEntGroupHardPoint", targetName);
    if (target == nullptr)
        return;
    // Collects subsystems, not ships, so the attack is aimed at parts of the hulls.
    Selection targets(kTargetMask);
    for (Squadron* squadron : target->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // Every matching subsystem of the ship is added, and a ship without one adds nothing. If
        // no ship of the target group has a match, no order is given.
        for (SubSystem* part : ship->getSubSystems())
            if (part->getStatic() != nullptr && GroupLibrary::SameText(part->getStatic()->name.c_str(), ActionText(subsystem)))
                targets.push_back(part);
    }
    if (targets.empty())
        return;
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderAttackCommand(targets, OwnerIndex(squadron), kScript, false, false, vector3::zero, false);
}

void EntGroup_Kamikaze(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_Kamikaze", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_Kamikaze", targetName);
    if (target == nullptr)
        return;
    const Selection targets = ShipsSelection(*target);
    if (targets.empty())
        return;
    for (Squadron* squadron : Members(*group)) {
        if (ShipOf(squadron) == nullptr)
            continue;
        // The order must come first, because the step after it looks for the attack command this
        // one sets up.
        squadron->orderAttackCommand(targets, OwnerIndex(squadron), kScript, false, false, vector3::zero, false);
        // The active command is checked rather than assumed: if something other than an attack is
        // active after the order, the squadron is left with what it has.
        if (auto* attack = dynamic_cast<AttackCommand*>(squadron->getActiveCommand()))
            attack->kamikaze();
    }
}

void EntGroup_GuardEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_GuardEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_GuardEntGroup", targetName);
    // Both groups need at least one squadron; otherwise nobody is ordered and nothing is traced.
    if (target == nullptr || group->getSquadrons().empty() || target->getSquadrons().empty())
        return;
    const Selection targets = ShipsSelection(*target);
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderGuardCommand(targets, OwnerIndex(squadron), kScript, vector3::zero);
}

void EntGroup_CaptureEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_CaptureEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_CaptureEntGroup", targetName);
    if (target == nullptr)
        return;
    // All ships of the target group go into one selection that every capturing squadron shares. If
    // there are none, the group keeps its present orders.
    const Selection targets = ShipsSelection(*target);
    if (targets.empty())
        return;
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderCaptureCommand(targets, OwnerIndex(squadron), kScript);
}

void EntGroup_ReleaseSalCapEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_ReleaseSalCapEntGroup", name);
    if (group == nullptr)
        return;
    // No target group: any held ship is released.
    const Ship* wanted = GroupLibrary::FirstShip(GroupLibrary::FindQuiet(targetName));
    for (Squadron* squadron : Members(*group)) {
        Ship* holder = ShipOf(squadron);
        if (holder == nullptr)
            continue;
        Ship* held = holder->getHeldSalCapShip().getShipPtr();
        // A squadron is passed over when it holds nothing, holds a ship other than the wanted one,
        // or holds one without a capture manager. The null test has to stay first, as the last
        // test goes through `held`.
        if (held == nullptr || (wanted != nullptr && held != wanted) || held->getSalCapManager() == nullptr)
            continue;
        // The held ship is released first and then the holder's link to it is cleared, so the two
        // sides agree. The return limits the call to one release: with two squadrons each holding
        // a ship, the second keeps its own until the next call.
        held->getSalCapManager()->handleCaptureRelease();
        holder->setHeldSalCapShip(nullptr);
        return;
    }
}

void EntGroup_SalvageEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_SalvageEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_SalvageEntGroup", targetName);
    if (target == nullptr || group->getSquadrons().empty())
        return;
    // Only the target group's first ship is salvaged. All the squadrons are sent to that same
    // ship, whatever else the group contains.
    const EntID first = IdOf(GroupLibrary::FirstShip(target));
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderSalvageCommand(first, OwnerIndex(squadron), kScript);
}

void EntGroup_RepairEntGroup(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_RepairEntGroup", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_RepairEntGroup", targetName);
    if (target == nullptr || group->getSquadrons().empty() || target->getSquadrons().empty())
        return;
    // Unlike salvage, which picks one ship, the repair order carries every ship of the target
    // group.
    const Selection targets = ShipsSelection(*target);
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderRepairCommand(targets, OwnerIndex(squadron), kScript, vector3::zero);
}

void EntGroup_ParadeEntGroup(const char* name, const char* targetName, int mode)
{
    ENTGroup* group = FindActionGroup("EntGroup_ParadeEntGroup", name);
    if (group == nullptr)
        return;
    // Without a ship to parade round, the parade command picks the nearest one.
    const ENTGroup* target = GroupLibrary::FindQuiet(targetName);
    const EntID host = IdOf(GroupLibrary::FirstShip(target));
    // Taken once so that both passes below work on the same squadrons.
    const std::vector<Squadron*> members = Members(*group);
    // The first pass idles the whole group before the second gives any parade order, so no
    // squadron starts to parade while another is still on its old order.
    for (Squadron* squadron : members)
        if (ShipOf(squadron) != nullptr)
            squadron->orderIdleCommand(OwnerIndex(squadron), kScript);
    for (Squadron* squadron : members) {
        // A squadron that belongs to the target group is not told to parade round its own group,
        // though the first pass has idled it.
        if (ShipOf(squadron) == nullptr || (target != nullptr && target->findSquadron(squadron)))
            continue;
        // In these two modes the squadron's commands, the fresh idle order among them, are cleared
        // before the parade order. In other modes the parade order is given on top of them.
        if (mode == 1 || mode == 2)
            squadron->killAllCommands();
        squadron->orderParadeCommand(host, OwnerIndex(squadron), kScript, mode);
    }
}

void EntGroup_FollowPath(const char* name, const char* pathName, bool forward, bool looped, bool attackMove)
{
    ENTGroup* group = FindActionGroup("EntGroup_FollowPath", name);
    if (group == nullptr)
        return;
    WaypointPath* path = universe->getPathList().getPathByName(ActionText(pathName));
    if (path == nullptr) {
        sagaTracef(kChannel, "EntGroup_FollowPath: could not find AI path (%s)", ActionText(pathName));
        return;
    }
    // The path's points are fetched once and handed to every squadron; what differs between them
    // is the starting point.
    const std::vector<vector3> points = path->getPathPoints();
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // Each squadron joins at the point nearest its own ship. On a path of four points, one
        // that is closest to index 2 starts there instead of going back to index 0.
        const int32_t start = path->findClosestPointIndex(ship->getPosition());
        squadron->orderWaypointMoveCommand(OwnerIndex(squadron), points, forward, static_cast<uint32_t>(start), looped,
                                           attackMove, EntID(), kScript);
    }
}

void EntGroup_CustomCommandTargets(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_CustomCommandTargets", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = nullptr;
    // A name shorter than two characters names no target at all.
    if (std::strlen(ActionText(targetName)) >= 2) {
        // Once a target has been named it must exist: a missing one is traced and the order is
        // dropped, not sent without a target.
        target = FindActionGroup("EntGroup_CustomCommandTargets", targetName);
        if (target == nullptr)
            return;
    }
    if (group->getSquadrons().empty())
        return;
    // Without a target group, or with one that has no ship, this is a default EntID and the custom
    // order goes out with no ship to aim at.
    const EntID aim = IdOf(GroupLibrary::FirstShip(target));
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->orderCustomCommand(aim, OwnerIndex(squadron), kScript);
}

// Leans on the function with targets for the lookup and the orders, so a missing group is traced
// under that function's name.
void EntGroup_CustomCommand(const char* name) { EntGroup_CustomCommandTargets(name, ""); }

void EntGroup_DeployMines(const char* name, const char* volumeName, float density)
{
    const Volume* volume = GameQuery::FindVolumeByName(ActionText(volumeName), 3);
    if (volume == nullptr) {
        sagaTracef(kChannel, "EntGroup_DeployMines: could not find volume (%s)", ActionText(volumeName));
        return;
    }
    // The number of layers decides into how many lists the points are split, so it has to be known
    // before the points are made.
    const uint32_t layers = MineLayers(name);
    std::list<std::list<vector3>> lists;
    // With nobody to lay mines there is nothing to share out, so the point functions are not
    // called with a count of zero.
    if (layers > 0) {
        // The type read here is what makes the casts below valid. A volume of any other type
        // yields no lists, and so no orders.
        switch (volume->getVolumeType()) {
        case QV2_VT_Point:
            // A point has no size of its own, so it is treated as a sphere of fixed radius around
            // its position.
            LayMinesCommand::getPointsFromSphereFor(volume->getPosition(), kPointMineRadius, density, layers, lists);
            break;
        case QV2_VT_Sphere:
            LayMinesCommand::getPointsFromSphereFor(volume->getPosition(), static_cast<const Sphere*>(volume)->m_radius,
                                                    density, layers, lists);
            break;
        case QV2_VT_AxisAlignBox: {
            const auto* box = static_cast<const AxisAlignBox*>(volume);
            // The box lies along the axes, hence the identity rotation. The density the script
            // gave is not used for a box; it counts only for points and spheres.
            LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, volume->getPosition(),
                                                    vector3(box->m_x1, box->m_y1, box->m_z1), layers, lists);
            break;
        }
        default:
            break;
        }
    }
    // Called even when there are no lists, because this is where a group without mine layers gets
    // its trace.
    LayMines(name, lists);
}

void EntGroup_DeployMinesInSphere(const char* name, vector3 centre, float radius, float density)
{
    const uint32_t layers = MineLayers(name);
    std::list<std::list<vector3>> lists;
    if (layers > 0)
        LayMinesCommand::getPointsFromSphereFor(centre, radius, density, layers, lists);
    LayMines(name, lists);
}

// Takes no density, unlike the sphere, because the cuboid point function has no such argument. The
// identity rotation keeps the cuboid along the world axes.
void EntGroup_DeployMinesInCuboid(const char* name, vector3 position, vector3 extent)
{
    const uint32_t layers = MineLayers(name);
    std::list<std::list<vector3>> lists;
    if (layers > 0)
        LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, position, extent, layers, lists);
    LayMines(name, lists);
}

void EntGroup_SetROE(const char* name, int tactics)
{
    // Checked before the cast, so only 0, 1 and 2 can become a SquadronTactics. They match the
    // script constants for aggressive, defensive and passive tactics.
    if (tactics < 0 || tactics > 2) {
        sagaTracef(kChannel, "EntGroup_SetROE: illegal tactics value (%d)", tactics);
        return;
    }
    if (ENTGroup* group = FindActionGroup("EntGroup_SetROE", name))
        for (Squadron* squadron : Members(*group))
            squadron->setTactics(static_cast<SquadronTactics>(tactics));
}

void EntGroup_SetStance(const char* name, int stance)
{
    // The same range as the tactics with other meanings: the script constants give 0 as
    // aggressive, 1 as evasive and 2 as neutral.
    if (stance < 0 || stance > 2) {
        sagaTracef(kChannel, "EntGroup_SetStance: illegal tactics value (%d)", stance);
        return;
    }
    if (ENTGroup* group = FindActionGroup("EntGroup_SetStance", name))
        for (Squadron* squadron : Members(*group))
            squadron->setStance(static_cast<SquadronStance>(stance));
}

void EntGroup_FormStrikeGroup(const char* name, const char* strikeGroup)
{
    const ENTGroup* group = FindActionGroup("EntGroup_FormStrikeGroup", name);
    if (group == nullptr)
        return;
    // Squadrons that are asleep, in hyperspace, being captured or docked are quietly left out, so
    // the strike group can be smaller than the group. If nobody is left, none is formed.
    SquadronList list = StrikeGroupEligible(*group);
    if (!list.empty())
        StrikeGroup::formStrikeGroupFrom(list, ActionText(strikeGroup));
}

void EntGroup_LeaveStrikeGroup(const char* name, int kind)
{
    const ENTGroup* group = FindActionGroup("EntGroup_LeaveStrikeGroup", name);
    if (group == nullptr)
        return;
    // The same test as for forming: a squadron that is docked or in hyperspace at this moment is
    // not taken out of its strike group by this call.
    SquadronList list = StrikeGroupEligible(*group);
    if (!list.empty())
        StrikeGroup::leave(list, kind, -1);
}

void EntGroup_MakeUntargeted(const char* name)
{
    const ENTGroup* group = FindActionGroup("EntGroup_MakeUntargeted", name);
    if (group == nullptr)
        return;
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // In id order, from a copy: the walk does not depend on what the idle orders change.
        std::vector<Squadron*> everyone;
        for (const auto& entry : universe->getSquadronIDMap())
            everyone.push_back(entry.second);
        // Looks at the squadrons of all players, once for each ship in the group: 5 ships in a
        // universe of 200 squadrons mean about 1000 checks.
        for (Squadron* other : everyone) {
            if (other == squadron)
                continue;
            const auto* attack = dynamic_cast<const AttackCommand*>(other->tryToGetCommand(COMMAND_Attack));
            // The attacker is idled outright, so an attack on several targets ends as a whole even
            // if only one of them was this ship. The order is issued under the attacker's own
            // owner.
            if (attack != nullptr && attack->isATarget(ship))
                other->orderIdleCommand(OwnerIndex(other), Command::CO_Internal);
        }
    }
}

void EntGroup_CloakToggle(const char* name)
{
    const ENTGroup* group = FindActionGroup("EntGroup_CloakToggle", name);
    if (group == nullptr || group->getSquadrons().empty())
        return;
    Selection able(kTargetMask);
    // Starts true and is brought down by the first able ship that is not cloaking, so a mixed
    // group is cloaked as a whole and not flipped ship by ship.
    bool allCloaked = true;
    for (Squadron* squadron : group->getSquadrons()) {
        Ship* ship = ShipOf(squadron);
        // A ship that cannot cloak at the moment has no say in the direction and is not part of
        // the order.
        if (ship == nullptr || !ship->isCurrentlyAble(AB_Cloak))
            continue;
        able.push_back(ship);
        const CloakManager* cloak = ship->getCloakManager();
        // A ship without a cloak manager counts as not cloaked, and the null test comes first so
        // that the manager is only asked when there is one.
        allCloaked = allCloaked && cloak != nullptr && cloak->cloakingActive();
    }
    if (able.empty())
        return;
    // Made from the able ships and not from the group, so squadrons that cannot cloak are not in
    // the order.
    SquadronList list(SquadronList::SL_Transient);
    list.convert(able);
    // A group without a player index of its own reports a negative one; the owner of the first
    // able squadron then stands in, which also keeps the cast below from wrapping to a huge
    // number.
    int32_t player = group->getPlayerIndex();
    if (player < 0)
        player = OwnerIndex(list[0]);
    // The direction is the opposite of `allCloaked`. Of three able ships with two cloaked, the
    // order is to cloak; with all three cloaked, it is to uncloak.
    sendCloakOrder(list, !allCloaked, static_cast<uint32_t>(player));
}

void EntGroup_AbilityActivate(const char* name, int ability, bool enabled)
{
    ENTGroup* group = FindActionGroup("EntGroup_AbilityActivate", name);
    if (group == nullptr)
        return;
    // A number outside the abilities would name a flag the ship does not have.
    if (ability < 0 || ability >= AB_Count) {
        sagaTracef(kChannel, "EntGroup_AbilityActivate: bad ability (%d)", ability);
        return;
    }
    // Works on the ships directly and gives no order, so what the squadrons are doing is not
    // replaced.
    for (Squadron* squadron : Members(*group))
        if (Ship* ship = ShipOf(squadron))
            ship->setAbilityActive(ability, enabled);
}

void EntGroup_AvoidanceIgnore(const char* name, const char* targetName)
{
    ENTGroup* group = FindActionGroup("EntGroup_AvoidanceIgnore", name);
    if (group == nullptr)
        return;
    const ENTGroup* target = FindActionGroup("EntGroup_AvoidanceIgnore", targetName);
    if (target == nullptr)
        return;
    // One way only: the group's squadrons stop avoiding the target's, but not the reverse. Every
    // pair is entered, so 3 squadrons against 2 make 6 calls. A script that wants it both ways
    // calls twice with the names swapped.
    for (Squadron* squadron : Members(*group))
        for (Squadron* other : target->getSquadrons())
            squadron->addSquadronToNotAvoid(other);
}

void EntGroup_ResetAvoidanceIgnore(const char* name)
{
    // Takes no target, so it cannot undo a single earlier EntGroup_AvoidanceIgnore call on its
    // own.
    if (ENTGroup* group = FindActionGroup("EntGroup_ResetAvoidanceIgnore", name))
        for (Squadron* squadron : Members(*group))
            squadron->resetSquadronToNotAvoid();
}

}  // namespace luateamactions

bool LuaTeamActionsLib::Register(LuaConfig& state)
{
    // Plain numbers set by name in the Lua state. Several names share a value, so a script cannot
    // tell from the number alone which name was used.
    for (const LuaTeamActionsLib::Constant& constant : kConstants)
        state.SetNumber(constant.name, constant.value);
    using LuaBinding::Bind;
    using namespace luateamactions;
// The script name is made from the C++ name with #fn, so renaming a function here also renames it
// for the mission scripts. Each binding object is stored with the library until DeRegister.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
// For a script name that differs from the C++ one.
#define QV_BIND_AS(name, fn, usage) StoreLuaBindingObj(state, Bind(&state, name, usage, fn))
    QV_BIND(EntGroup_Create, "EntGroup_Create(group)");
    QV_BIND(EntGroup_CreateIfNotExist, "EntGroup_CreateIfNotExist(group)");
    QV_BIND(EntGroup_Clear, "EntGroup_Clear(group)");
    QV_BIND(EntGroup_Copy, "EntGroup_Copy(target, source)");
    QV_BIND(EntGroup_FillShipsByType, "EntGroup_FillShipsByType(target, source, type)");
    QV_BIND(EntGroup_RemoveType, "EntGroup_RemoveType(group, type)");
    QV_BIND(EntGroup_FillUnion, "EntGroup_FillUnion(target, a, b)");
    QV_BIND(EntGroup_FillIntersect, "EntGroup_FillIntersect(target, a, b)");
    QV_BIND(EntGroup_FillCompare, "EntGroup_FillCompare(target, a, b)");
    // Both spellings lead to the same function, so scripts written with either one work.
    QV_BIND_AS("EntGroup_FillSubstract", EntGroup_FillSubtract, "EntGroup_FillSubstract(target, a, b)");
    QV_BIND(EntGroup_FillSubtract, "EntGroup_FillSubtract(target, a, b)");
    QV_BIND(EntGroup_EntGroupAdd, "EntGroup_EntGroupAdd(target, source)");
    QV_BIND(EntGroup_FilterInclude, "EntGroup_FilterInclude(target, source, filter, value)");
    QV_BIND(EntGroup_FilterExclude, "EntGroup_FilterExclude(target, source, filter, value)");
    QV_BIND(EntGroup_AddFilterInclude, "EntGroup_AddFilterInclude(target, source, filter, value)");
    QV_BIND(EntGroup_AddFilterExclude, "EntGroup_AddFilterExclude(target, source, filter, value)");
    QV_BIND(EntGroup_RemoveFromAll, "EntGroup_RemoveFromAll(group)");
    QV_BIND(EntGroup_OwnedBy, "EntGroup_OwnedBy(group)");
    QV_BIND(EntGroup_GetCurrentOrder, "EntGroup_GetCurrentOrder(group)");
    QV_BIND(EntGroup_SetSwitchOwnerFlag, "EntGroup_SetSwitchOwnerFlag(group, flag)");

    // In this block the argument order shows whose order it is: where the usage starts with the
    // player, that index issues the order. EntGroup_AttackPlayer puts the player last because
    // there it is the target.
    QV_BIND(EntGroup_Move, "EntGroup_Move(player, group, volume)");
    QV_BIND(EntGroup_MoveToEntGroup, "EntGroup_MoveToEntGroup(group, target)");
    QV_BIND(EntGroup_MoveToPoint, "EntGroup_MoveToPoint(player, group, {x, y, z})");
    QV_BIND(EntGroup_Stop, "EntGroup_Stop(player, group)");
    QV_BIND(EntGroup_Attack, "EntGroup_Attack(player, group, target)");
    QV_BIND(EntGroup_AttackSelection, "EntGroup_AttackSelection(player, group, selection, retargetGuards)");
    QV_BIND(EntGroup_AttackPlayer, "EntGroup_AttackPlayer(group, player)");
    QV_BIND(EntGroup_AttackEntGroupHardPoint, "EntGroup_AttackEntGroupHardPoint(group, target, subsystem)");
    QV_BIND(EntGroup_Kamikaze, "EntGroup_Kamikaze(group, target)");
    QV_BIND(EntGroup_Resource, "EntGroup_Resource(player, group)");
    QV_BIND(EntGroup_GuardEntGroup, "EntGroup_GuardEntGroup(group, target)");
    QV_BIND(EntGroup_CaptureEntGroup, "EntGroup_CaptureEntGroup(group, target)");
    QV_BIND(EntGroup_ReleaseSalCapEntGroup, "EntGroup_ReleaseSalCapEntGroup(group, target)");
    QV_BIND(EntGroup_SalvageEntGroup, "EntGroup_SalvageEntGroup(group, target)");
    QV_BIND(EntGroup_RepairEntGroup, "EntGroup_RepairEntGroup(group, target)");
    QV_BIND(EntGroup_ParadeEntGroup, "EntGroup_ParadeEntGroup(group, target, mode)");
    QV_BIND(EntGroup_FollowPath, "EntGroup_FollowPath(group, path, forward, looped, attackMove)");
    QV_BIND(EntGroup_CustomCommand, "EntGroup_CustomCommand(group)");
    QV_BIND(EntGroup_CustomCommandTargets, "EntGroup_CustomCommandTargets(group, target)");
    QV_BIND(EntGroup_DeployMines, "EntGroup_DeployMines(group, volume, density)");
    QV_BIND(EntGroup_DeployMinesInSphere, "EntGroup_DeployMinesInSphere(group, {x, y, z}, radius, density)");
    QV_BIND(EntGroup_DeployMinesInCuboid, "EntGroup_DeployMinesInCuboid(group, {x, y, z}, {x, y, z})");
    QV_BIND(EntGroup_SetROE, "EntGroup_SetROE(group, tactics)");
    QV_BIND(EntGroup_SetStance, "EntGroup_SetStance(group, stance)");
    QV_BIND(EntGroup_FormStrikeGroup, "EntGroup_FormStrikeGroup(group, strikeGroup)");
    QV_BIND(EntGroup_LeaveStrikeGroup, "EntGroup_LeaveStrikeGroup(group, number)");
    QV_BIND(EntGroup_MakeUntargeted, "EntGroup_MakeUntargeted(group)");
    QV_BIND(EntGroup_CloakToggle, "EntGroup_CloakToggle(group)");
    QV_BIND(EntGroup_AbilityActivate, "EntGroup_AbilityActivate(group, ability, flag)");
    QV_BIND(EntGroup_AvoidanceIgnore, "EntGroup_AvoidanceIgnore(group, target)");
    QV_BIND(EntGroup_ResetAvoidanceIgnore, "EntGroup_ResetAvoidanceIgnore(group)");

    QV_BIND(EntGroup_SpawnToVector, "EntGroup_SpawnToVector(group, {x, y, z})");
    QV_BIND(EntGroup_Spawn, "EntGroup_Spawn(group, volume)");
    QV_BIND(EntGroup_HyperspaceToVector, "EntGroup_HyperspaceToVector(group, {x, y, z})");
    QV_BIND(EntGroup_HyperspaceTo, "EntGroup_HyperspaceTo(group, volume)");
    QV_BIND(EntGroup_ExitHyperSpace, "EntGroup_ExitHyperSpace(group, volume)");
    QV_BIND(EntGroup_ExitHyperSpaceEntGroup, "EntGroup_ExitHyperSpaceEntGroup(group, target, distance)");
    QV_BIND(EntGroup_EnterHyperSpaceOffMap, "EntGroup_EnterHyperSpaceOffMap(group)");
    QV_BIND(EntGroup_Despawn, "EntGroup_Despawn(group)");
    QV_BIND(EntGroup_CreateShip, "EntGroup_CreateShip(group, type)");
    QV_BIND(EntGroup_SpawnNewShipInEntGroup, "EntGroup_SpawnNewShipInEntGroup(player, type, squadron, group, volume)");
    QV_BIND(EntGroup_DockEntGroup, "EntGroup_DockEntGroup(group, target)");
    QV_BIND(EntGroup_DockEntGroup_NoLatch, "EntGroup_DockEntGroup_NoLatch(group, target)");
    QV_BIND(EntGroup_DockEntGroupAndStayDocked, "EntGroup_DockEntGroupAndStayDocked(group, target)");
    QV_BIND(EntGroup_DockEntGroupWithAny, "EntGroup_DockEntGroupWithAny(group)");
    QV_BIND(EntGroup_DockEntGroupInstant, "EntGroup_DockEntGroupInstant(group, target)");
    QV_BIND(EntGroup_ForceStayDockedIfDocking, "EntGroup_ForceStayDockedIfDocking(group)");
    QV_BIND(EntGroup_Launch, "EntGroup_Launch(group, target)");
    QV_BIND(EntGroup_LaunchSelf, "EntGroup_LaunchSelf(group)");
    QV_BIND(EntGroup_SetAutoLaunch, "EntGroup_SetAutoLaunch(group, setting)");
    QV_BIND(EntGroup_UseHyperspaceGate, "EntGroup_UseHyperspaceGate(group, target)");
    QV_BIND(EntGroup_FormHyperspaceGate, "EntGroup_FormHyperspaceGate(group, target)");
    QV_BIND(EntGroup_SwitchOwner, "EntGroup_SwitchOwner(group, player)");
    QV_BIND(EntGroup_SetHealth, "EntGroup_SetHealth(group, fraction)");
    QV_BIND(EntGroup_TakeDamage, "EntGroup_TakeDamage(group, fraction)");
    QV_BIND(EntGroup_TakeDamageAbsolute, "EntGroup_TakeDamageAbsolute(group, hitPoints)");
    QV_BIND(EntGroup_MakeDead, "EntGroup_MakeDead(group)");
    QV_BIND(EntGroup_DoDamageProximityEntGroup, "EntGroup_DoDamageProximityEntGroup(group, player, damage, radius)");
    QV_BIND(EntGroup_GetHardPointHealth, "EntGroup_GetHardPointHealth(group, subsystem)");
    QV_BIND(EntGroup_SetHardPointHealth, "EntGroup_SetHardPointHealth(group, subsystem, fraction)");
    QV_BIND(EntGroup_SetInvulnerability, "EntGroup_SetInvulnerability(group, flag)");
    QV_BIND(EntGroup_SetInvulnerabilityOfHardPoint, "EntGroup_SetInvulnerabilityOfHardPoint(group, subsystem, flag)");
    QV_BIND(EntGroup_CreateSubSystem, "EntGroup_CreateSubSystem(group, subsystem)");
    QV_BIND(EntGroup_ChangePower, "EntGroup_ChangePower(group, weapon, flag)");
    QV_BIND(EntGroup_RestrictBuildOption, "EntGroup_RestrictBuildOption(group, name)");
    QV_BIND(EntGroup_UnRestrictBuildOption, "EntGroup_UnRestrictBuildOption(group, name)");
    QV_BIND(EntGroup_SetBuildSpeedMultiplier, "EntGroup_SetBuildSpeedMultiplier(group, value)");
    QV_BIND(EntGroup_SetDamageMultiplier, "EntGroup_SetDamageMultiplier(group, value)");
    QV_BIND(EntGroup_SetMaxSpeed, "EntGroup_SetMaxSpeed(group, speed)");
    QV_BIND(EntGroup_Disable, "EntGroup_Disable(group, seconds)");
    QV_BIND(EntGroup_SetAsDeployed, "EntGroup_SetAsDeployed(group)");
    QV_BIND(EntGroup_SetCaptureState, "EntGroup_SetCaptureState(group, state)");
    QV_BIND(EntGroup_SetCaptureAlwaysDisables, "EntGroup_SetCaptureAlwaysDisables(group, flag)");
    QV_BIND(EntGroup_InactiveWhenCaptured, "EntGroup_InactiveWhenCaptured(group, flag)");
    QV_BIND(EntGroup_SetFiredAtEntGroup, "EntGroup_SetFiredAtEntGroup(group, target, weapon)");
    QV_BIND(EntGroup_LoadPersistantData, "EntGroup_LoadPersistantData(name)");
    QV_BIND(EntGroup_SetPosition, "EntGroup_SetPosition(group, {x, y, z})");
    QV_BIND(EntGroup_SetTransform, "EntGroup_SetTransform(group, matrix3)");
    QV_BIND(EntGroup_Tumble, "EntGroup_Tumble(group, {x, y, z})");
    QV_BIND(EntGroup_ClearTumble, "EntGroup_ClearTumble(group)");
    QV_BIND(EntGroup_SetInRadiation, "EntGroup_SetInRadiation(group)");
    QV_BIND(EntGroup_SetRetaliation, "EntGroup_SetRetaliation(group, flag)");
    QV_BIND(EntGroup_SetInherentVisibility, "EntGroup_SetInherentVisibility(group, player, level)");
    QV_BIND(EntGroup_SetIgnoreWorldBounds, "EntGroup_SetIgnoreWorldBounds(group, flag)");
    QV_BIND(EntGroup_InWorldBound, "EntGroup_InWorldBound(group, inner)");
    QV_BIND(EntGroup_SetHidden, "EntGroup_SetHidden(group, number)");
    QV_BIND(EntGroup_SetGhost, "EntGroup_SetGhost(group, number)");
    QV_BIND(EntGroup_MakeSelectable, "EntGroup_MakeSelectable(group, flag)");
    QV_BIND(EntGroup_IsSelectable, "EntGroup_IsSelectable(group)");
    QV_BIND(EntGroup_SetScriptFlag, "EntGroup_SetScriptFlag(group, mask)");
    QV_BIND(EntGroup_ClearScriptFlag, "EntGroup_ClearScriptFlag(group, mask)");
    QV_BIND(EntGroup_AllowPassiveActionsAlways, "EntGroup_AllowPassiveActionsAlways(group, flag)");
    QV_BIND(EntGroup_SetEventID, "EntGroup_SetEventID(group, number)");
    QV_BIND(EntGroup_SelectEntGroup, "EntGroup_SelectEntGroup(group)");
    QV_BIND(EntGroup_DeSelectAll, "EntGroup_DeSelectAll()");
    QV_BIND(EntGroup_SetMadState, "EntGroup_SetMadState(group, state)");
    QV_BIND(EntGroup_ManualEngineGlow, "EntGroup_ManualEngineGlow(group, strength)");
    QV_BIND(EntGroup_AutoEngineGlow, "EntGroup_AutoEngineGlow(group)");
    QV_BIND(EntGroup_SetTeamColours, "EntGroup_SetTeamColours(group, teamColour, stripeColour, badgeTexture)");
    QV_BIND(EntGroup_SetDisplayedRestrictedHardpoint, "EntGroup_SetDisplayedRestrictedHardpoint(group, number)");
    QV_BIND(EntGroup_FillBattleScar, "EntGroup_FillBattleScar(group, scar)");
    QV_BIND(EntGroup_FillBattleScar_Debug, "EntGroup_FillBattleScar_Debug(group, scar, count)");
    // Registered directly as a C function and not through Bind, so it has no usage text like the
    // others.
    state.RegisterCFunc("EntGroup_SetShaderValues", &EntGroup_SetShaderValues);
#undef QV_BIND_AS
#undef QV_BIND
    return true;
}

// Lets go of the binding objects that Register stored. The constants were set as plain numbers and
// are not among them.
void LuaTeamActionsLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
