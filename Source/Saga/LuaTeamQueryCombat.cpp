// The group queries on health, combat, docking and command states (with the few that fill an
// output group), and those on the local interface and display state. See LuaTeamQuery.h for the
// rules every query follows.
//
// The interface and display queries read the local player's selection, hot-key groups and what
// the renderer last did with each ship, which differ between peers: scripts that must stay in step
// use them only for presentation.
#include <cfloat>
#include <list>
#include <set>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"

using GroupLibrary::ShipOf;

namespace {

constexpr const char* kCombatQueryChannel = "SGQuery";
constexpr SelectionFlagMask kMask = 2;
// The resource command's states of bringing the load home.
constexpr int32_t kResourceDone = 7;
// IsReturningHarvest and IsReturningSalvage both count this state and kResourceDone as the way
// home, so a change to either number must keep the two queries in agreement.
constexpr int32_t kResourceDocking = 8;
// The salvage command's state of towing the latched salvage home.
constexpr int32_t kSalvageTowing = 3;
// The first salvage-capture state at which the captured ship is held.
constexpr int32_t kSalCapHeld = 2;
// Tactics and stances run from 0 to 2: this is above them all.
constexpr uint32_t kNoSetting = 3;
// The hot-key groups a script may name.
constexpr int kHotKeyGroups = 20;

// Scripts may pass null for a string. The result goes to "%s" traces and to lookups, and
// formatting a null pointer with "%s" is undefined, so each raw name or type text passes through
// here first.
const char* Text(const char* s) { return s != nullptr ? s : ""; }

// Binds the trace channel, so each query gives only its own name and the group's. Null means the
// group is missing, and the caller then returns its neutral answer.
ENTGroup* Find(const char* caller, const char* name) { return GroupLibrary::Find(kCombatQueryChannel, caller, name); }

// Gives the squadron's command of the given type as its concrete class. The dynamic_cast yields
// null both when there is no such command and when the object is of another class, so callers need
// one null test before reading any command state.
template <typename T>
T* CommandOf(const Squadron* squadron, CommandType type)
{
    return dynamic_cast<T*>(squadron->tryToGetCommand(type));
}

// The output group, made (with "<caller>: could not find entgroup (<name>), trying to create it")
// when it does not exist; null when it cannot be had.
ENTGroup* OutputGroup(const char* caller, const char* name)
{
    // An existing group comes back with its present members still in it. Callers that want only
    // fresh results must pass it through EmptyCombatGroup before filling it.
    if (ENTGroup* group = GroupLibrary::FindQuiet(name))
        return group;
    // Traced before the attempt, so the message appears even when there is no universe to make the
    // group in and null is returned.
    sagaTracef(kCombatQueryChannel, "%s: could not find entgroup (%s), trying to create it", caller, Text(name));
    return universe != nullptr ? universe->getENTGroupManager().addENTGroup(Text(name)) : nullptr;
}

// Empties an output group the script may change.
bool EmptyCombatGroup(const char* caller, ENTGroup& group)
{
    // A false answer means the group kept its contents. Callers must then stop, or new results
    // would be mixed with the old members of a group the script may not alter.
    if (!GroupLibrary::Changeable(kCombatQueryChannel, caller, group))
        return false;
    group.getSquadrons().clear();
    return true;
}

// Turns an entity into group membership: groups hold squadrons, while attack lists and latch
// managers hold single entities. Null entities, entities that are not ships and ships without a
// squadron add nothing.
void AddShipsSquadron(ENTGroup& group, const Ent* ent)
{
    // The const_cast is there only to call getShipPtr on an entity from a read-only list; the
    // entity is not changed through it.
    const Ship* ship = ent != nullptr ? const_cast<Ent*>(ent)->getShipPtr() : nullptr;
    if (ship != nullptr && ship->getSquadron() != nullptr)
        group.addSquadronToENTGroup(ship->getSquadron());
}

// The working ships of a latch-point manager that are latched, or all of them when the ship they
// work on is latched, as squadrons added to the group.
void AddWorkers(ENTGroup& out, const LatchPointManager* manager, const Ship& worked)
{
    if (manager == nullptr)
        return;
    // Works on its own copy of the id list, so the loop does not depend on the manager's vector
    // staying unchanged while squadrons are added.
    const std::vector<EntID> workers = manager->m_registeredShips;
    for (const EntID& id : workers) {
        // Ids are resolved one by one, because a registered worker may have gone since it was
        // registered; such an id gives no ship and is skipped below.
        Ent* ent = id.getEntPtr();
        Ship* worker = ent != nullptr ? ent->getShipPtr() : nullptr;
        if (worker == nullptr)
            continue;
        // With three registered workers of which one is latched, only that one's squadron is
        // added. If the worked ship is itself latched, all three qualify.
        if (worker->isLatched() || worked.isLatched())
            AddShipsSquadron(out, worker);
    }
}

// Selects what LatchedGroup collects. The first three gather the squadrons of ships working on the
// group; BeingCaptured gathers the group's own squadrons instead.
enum class Latched { Salvaging, Capturing, Repairing, BeingCaptured };

// Shared body of the four latch queries at the end of the command-state section. The caller's name
// is passed down so that traces show the query the script really called.
void LatchedGroup(const char* caller, const char* name, const char* outputName, Latched kind)
{
    // The source is looked up before the output, so a missing source neither creates nor empties
    // the output group.
    ENTGroup* group = Find(caller, name);
    if (group == nullptr)
        return;
    ENTGroup* out = OutputGroup(caller, outputName);
    if (out == nullptr || !EmptyCombatGroup(caller, *out))
        return;
    for (Squadron* squadron : GroupLibrary::Members(*group)) {
        Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // One kind is handled for the whole call. A ship without the matching manager adds
        // nothing, since AddWorkers accepts a null manager.
        switch (kind) {
        case Latched::Salvaging:
            AddWorkers(*out, ship->getSalvageManager(), *ship);
            break;
        case Latched::Capturing:
            AddWorkers(*out, ship->getCaptureManager(), *ship);
            break;
        case Latched::Repairing:
            AddWorkers(*out, ship->getRepairManager(), *ship);
            break;
        case Latched::BeingCaptured: {
            const CaptureManager* capture = ship->getCaptureManager();
            // Progress must be above zero: a ship with a capture manager on which no progress has
            // been made is not yet reported as being captured.
            if (capture != nullptr && capture->getCaptureProgress() > 0.0f)
                out->addSquadronToENTGroup(squadron);
            const SalCapManager* salCap = ship->getSalCapManager();
            // The comparison is "at least", so every state numbered from kSalCapHeld upwards
            // counts as held. Renumbering or inserting states changes this answer.
            if (salCap != nullptr && salCap->getState() >= kSalCapHeld)
                out->addSquadronToENTGroup(squadron);
            break;
        }
        }
    }
}

// The selection of the local interface, or null without one.
const Selection* InterfaceSelection()
{
    // The simulation side reaches the interface only through this table of function pointers. An
    // unset hook gives null, and the selection queries then treat everything as not selected.
    const SagaHooks::Table& hooks = SagaHooks::get();
    return hooks.interfaceSelection != nullptr ? hooks.interfaceSelection() : nullptr;
}

// Accepts null for the entity, so callers can walk a ship's subsystem list without testing each
// entry first.
bool InInterfaceSelection(const Ent* ent)
{
    const Selection* selection = InterfaceSelection();
    return selection != nullptr && ent != nullptr && selection->has(ent);
}

}  // namespace

namespace luateamquery {

// ---- Health ----

float EntGroup_HealthPercentage(const char* name)
{
    // Divides the summed health by the summed maximum, so large squadrons weigh more. With 50 of
    // 100 and 300 of 300 the answer is 350 / 400 = 0.875, not the 0.75 that averaging the two
    // fractions would give.
    const ENTGroup* group = Find("EntGroup_HealthPercentage", name);
    if (group == nullptr || group->getSquadrons().empty())
        return 0.0f;
    float current = 0.0f;
    float max = 0.0f;
    for (Squadron* squadron : group->getSquadrons()) {
        max += squadron->getTotalMaxHealth(false);
        const float health = squadron->getTotalHealth(false);
        // Negative health counts as zero, so one destroyed squadron cannot pull down the sum of
        // the others.
        current += health > 0.0f ? health : 0.0f;
    }
    // A group whose maximum sums to zero answers 0 instead of dividing by zero.
    return max > 0.0f ? current / max : 0.0f;
}

// Each squadron is clamped at zero before it is added, as in EntGroup_HealthPercentage, so the
// total cannot be negative. A missing or empty group gives 0.
float EntGroup_CurrentHealthTotal(const char* name)
{
    const ENTGroup* group = Find("EntGroup_CurrentHealthTotal", name);
    float total = 0.0f;
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons()) {
            const float health = squadron->getTotalHealth(false);
            total += health > 0.0f ? health : 0.0f;
        }
    return total;
}

float EntGroup_MaxHealthTotal(const char* name)
{
    const ENTGroup* group = Find("EntGroup_MaxHealthTotal", name);
    float total = 0.0f;
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            total += squadron->getTotalMaxHealth(false);
    // Here the clamp is on the finished sum, not on each squadron.
    return total > 0.0f ? total : 0.0f;
}

// A missing group gives 0 but an existing empty one gives 1, because the search starts at full
// health and nothing lowers it. A script waiting for "below some fraction" therefore does not fire
// on an empty group.
float EntGroup_MinimumHealth(const char* name)
{
    const ENTGroup* group = Find("EntGroup_MinimumHealth", name);
    if (group == nullptr)
        return 0.0f;
    float least = 1.0f;
    for (Squadron* squadron : group->getSquadrons()) {
        // Writing the test below as !(max > 0) also rejects a maximum that is not a number, which
        // "max <= 0" would let through to the division.
        const float max = squadron->getMaxHealth();
        // A squadron without a ship has no fraction that means anything.
        if (ShipOf(squadron) == nullptr || !(max > 0.0f))
            continue;
        const float fraction = squadron->getTotalHealth(false) / max;
        // With fractions 0.75, 0.25 and 0.5 the value goes 1, 0.75, 0.25 and stays there. A
        // fraction above 1 leaves the starting value alone.
        if (least > fraction)
            least = fraction;
    }
    return least;
}

// ---- Combat ----

bool EntGroup_UnderAttack(const char* name)
{
    // One attacked ship is enough, and the search stops at the first. The flag read here is the
    // same one that EntGroup_GetAttackers uses to choose whose attackers to list.
    const ENTGroup* group = Find("EntGroup_UnderAttack", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (const Ship* ship = ShipOf(squadron))
                if (ship->isBeingAttacked())
                    return true;
    return false;
}

void EntGroup_GetAttackers(const char* name, const char* outputName)
{
    const ENTGroup* group = Find("EntGroup_GetAttackers", name);
    if (group == nullptr)
        return;
    ENTGroup* out = OutputGroup("EntGroup_GetAttackers", outputName);
    if (out == nullptr || !EmptyCombatGroup("EntGroup_GetAttackers", *out))
        return;
    for (Squadron* squadron : GroupLibrary::Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        // The attacker list is read only while the ship counts as being attacked, so the output
        // agrees with EntGroup_UnderAttack.
        if (ship == nullptr || !ship->isBeingAttacked())
            continue;
        const Selection& attackers = ship->getShipsAttacking();
        for (uint32_t i = 0; i < attackers.count(); ++i)
            AddShipsSquadron(*out, attackers[i]);
    }
}

// Answers from a watch that must have been set beforehand for this pair and weapon; without one
// the answer is false even if shots were fired.
bool EntGroup_HasFiredAtEntGroup(const char* attackersName, const char* targetsName, const char* weapon)
{
    const ENTGroup* attackers = Find("EntGroup_HasFiredAtEntGroup", attackersName);
    if (attackers == nullptr)
        return false;
    const ENTGroup* targets = Find("EntGroup_HasFiredAtEntGroup", targetsName);
    if (targets == nullptr)
        return false;
    // Only the first ship of each group takes part in the lookup, so shots between other members
    // of the groups are not what this query reports.
    const Ship* attacker = GroupLibrary::FirstShip(attackers);
    const Ship* target = GroupLibrary::FirstShip(targets);
    if (attacker == nullptr || target == nullptr)
        return false;
    WeaponFireEvent* watch = universe->FindWeaponFireEvent(attacker->getEntID(), target->getEntID(), Text(weapon));
    // A watch that has not fired is left in place, so a later call can still find it triggered.
    if (watch == nullptr || !watch->m_eventTriggered)
        return false;
    // Reported once: a mission that wants to hear of the next shot sets a new watch.
    universe->removeWeaponFireEvent(watch);
    return true;
}

bool EntGroup_IsCloaked(const char* name)
{
    ENTGroup* group = Find("EntGroup_IsCloaked", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    // A single uncloaked ship makes the whole group count as not cloaked; squadrons without a ship
    // have no say.
    for (Squadron* squadron : group->getSquadrons())
        if (Ship* ship = ShipOf(squadron))
            if (!ship->getVisibility().isCloaked())
                return false;
    return true;
}

// ---- Docking ----

bool EntGroup_IsDocked(const char* name)
{
    // The first squadron in list order that has a dock command decides alone, whether it is docked
    // or still on its way; later squadrons are not consulted.
    const ENTGroup* group = Find("EntGroup_IsDocked", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (const DockCommand* dock = CommandOf<DockCommand>(squadron, COMMAND_Dock))
                return dock->isDocked();
    return false;
}

bool EntGroup_IsDockedCompletely(const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsDockedCompletely", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    for (Squadron* squadron : group->getSquadrons()) {
        const DockCommand* dock = CommandOf<DockCommand>(squadron, COMMAND_Dock);
        if (dock != nullptr && !dock->isDocked())
            return false;
    }
    return true;
}

bool EntGroup_IsDockedEntGroup(const char* name, const char* carriersName)
{
    const ENTGroup* group = Find("EntGroup_IsDockedEntGroup", name);
    if (group == nullptr)
        return false;
    const ENTGroup* carriers = Find("EntGroup_IsDockedEntGroup", carriersName);
    if (carriers == nullptr)
        return false;
    // One squadron docked with any of the carriers is enough. Squadrons still approaching are
    // passed over, so a later one can still give true.
    for (Squadron* squadron : group->getSquadrons()) {
        const DockCommand* dock = CommandOf<DockCommand>(squadron, COMMAND_Dock);
        if (dock == nullptr || !dock->isDocked())
            continue;
        // The dock command names a ship while the carriers group holds squadrons, so the
        // comparison goes through the carrier's squadron.
        const Ship* carrier = dock->getDockWithShip();
        if (carrier != nullptr && carrier->getSquadron() != nullptr && carriers->findSquadron(carrier->getSquadron()))
            return true;
    }
    return false;
}

void EntGroup_GetEntGroupDockedWithGroup(const char* carriersName, const char* outputName)
{
    const ENTGroup* carriers = Find("EntGroup_GetEntGroupDockedWithGroup", carriersName);
    if (carriers == nullptr || carriers->getSquadrons().empty())
        return;
    // Unlike the latch queries, this one neither creates a missing output group nor empties an
    // existing one: docked squadrons are added to whatever it already holds.
    ENTGroup* out = Find("EntGroup_GetEntGroupDockedWithGroup", outputName);
    if (out == nullptr || !GroupLibrary::Changeable(kCombatQueryChannel, "EntGroup_GetEntGroupDockedWithGroup", *out))
        return;
    for (Squadron* squadron : GroupLibrary::Members(*carriers)) {
        const Ship* ship = ShipOf(squadron);
        const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
        if (hold == nullptr)
            continue;
        // Reads the ship's hold itself and not the dock commands, so the answer does not depend on
        // what order a squadron inside is carrying out.
        for (Squadron* inside : hold->m_squadsInHold)
            out->addSquadronToENTGroup(inside);
    }
}

bool EntGroup_IsGateDeployed(const char* aName, const char* bName)
{
    const ENTGroup* a = Find("EntGroup_IsGateDeployed", aName);
    if (a == nullptr)
        return false;
    const ENTGroup* b = Find("EntGroup_IsGateDeployed", bName);
    if (b == nullptr || a->getSquadrons().empty() || b->getSquadrons().empty())
        return false;
    // Only the first squadron of each group is examined. The emptiness test above must stay before
    // these index reads.
    Squadron* first = a->getSquadrons()[0];
    Squadron* second = b->getSquadrons()[0];
    // One side of the pair: the squadron has a gate command, that command is in the ready state,
    // and its target is the given partner.
    const auto ready = [](const Squadron* squadron, const Squadron* partner) {
        const auto* gate = CommandOf<FormHyperspaceGateCommand>(squadron, COMMAND_FormHyperspaceGate);
        return gate != nullptr && gate->m_State == FORMHYPERSPACEGATESTATE_Ready && gate->getTargetGate() == partner;
    };
    // Both directions are required. If A is ready and aimed at B while B is aimed at a third gate,
    // the pair does not count as deployed.
    return ready(first, second) && ready(second, first);
}

// One ship still in real space makes this false. An existing empty group gives true and a missing
// one false.
bool EntGroup_AreAllInHyperspace(const char* name)
{
    const ENTGroup* group = Find("EntGroup_AreAllInHyperspace", name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron))
            if (!ship->isInHyperspace())
                return false;
    return true;
}

// Stricter than the negation of EntGroup_AreAllInHyperspace: a group with some ships jumped and
// some not answers false to both queries. An existing empty group answers true to both.
bool EntGroup_AreAllInRealSpace(const char* name)
{
    const ENTGroup* group = Find("EntGroup_AreAllInRealSpace", name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons()) {
        if (squadron->isInHyperspace())
            return false;
        // A squadron whose active command is of the hyperspace family is refused even while it is
        // not in hyperspace itself, so a jump under way already ends "all in real space".
        if (dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand()) != nullptr)
            return false;
    }
    return true;
}

// ---- Command states ----

unsigned int EntGroup_GetROE(const char* name)
{
    // With tactics 2, 1 and 2 the answer is 1. A missing or empty group leaves the starting value
    // 3, which is no valid setting, so a script can tell that case apart.
    const ENTGroup* group = Find("EntGroup_GetROE", name);
    uint32_t least = kNoSetting;
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (least > squadron->getTactics())
                least = squadron->getTactics();
    return least;
}

unsigned int EntGroup_GetStance(const char* name)
{
    // The same search as EntGroup_GetROE, on stance instead of tactics, with 3 again meaning that
    // no squadron was read.
    const ENTGroup* group = Find("EntGroup_GetStance", name);
    uint32_t least = kNoSetting;
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (least > squadron->getStance())
                least = squadron->getStance();
    return least;
}

int EntGroup_GetCommandTargets(const char* outputName, const char* sourceName, int type)
{
    const ENTGroup* source = Find("EntGroup_GetCommandTargets", sourceName);
    // A missing or empty source returns before the output is touched, so the output keeps its
    // former members; the returned 0 is what tells the script that nothing was found.
    if (source == nullptr || source->getSquadrons().empty())
        return 0;
    ENTGroup* out = Find("EntGroup_GetCommandTargets", outputName);
    if (out == nullptr || !EmptyCombatGroup("EntGroup_GetCommandTargets", *out))
        return 0;
    // Only attack and guard commands are supported. Another type is refused after the emptying, so
    // the script gets an empty output as well as 0.
    if (type != COMMAND_Attack && type != COMMAND_Guard)
        return 0;
    for (Squadron* squadron : GroupLibrary::Members(*source)) {
        // Made anew for each squadron, so a squadron without the wanted command contributes an
        // empty list and not the previous squadron's targets.
        Selection targets(kMask);
        if (type == COMMAND_Attack) {
            if (const auto* attack = CommandOf<AttackCommand>(squadron, COMMAND_Attack))
                targets = attack->m_targetList;
        } else if (const auto* guard = CommandOf<GuardCommand>(squadron, COMMAND_Guard)) {
            targets = guard->m_entsToGuard;
        }
        for (uint32_t i = 0; i < targets.count(); ++i) {
            Ship* ship = targets[i] != nullptr ? targets[i]->getShipPtr() : nullptr;
            // Several targets can be ships of one squadron, so membership is checked before the
            // push. Two targets in squadron X and one in Y leave two entries, and the function
            // returns 2: it counts squadrons, not ships.
            if (ship != nullptr && ship->getSquadron() != nullptr && !out->findSquadron(ship->getSquadron()))
                out->getSquadrons().push_back_no_find(ship->getSquadron());
        }
    }
    return static_cast<int>(out->getSquadrons().size());
}

bool EntGroup_IsGuardingEntGroup(const char* guardsName, const char* guardedName)
{
    const ENTGroup* guards = Find("EntGroup_IsGuardingEntGroup", guardsName);
    if (guards == nullptr || guards->getSquadrons().empty())
        return false;
    const ENTGroup* guarded = Find("EntGroup_IsGuardingEntGroup", guardedName);
    if (guarded == nullptr || guarded->getSquadrons().empty())
        return false;
    // The guarded group's ships are gathered once, before the loop, because guard commands list
    // entities and not squadrons.
    Selection ships(kMask);
    GroupLibrary::ShipsOf(*guarded, ships);
    for (Squadron* squadron : guards->getSquadrons()) {
        const auto* guard = CommandOf<GuardCommand>(squadron, COMMAND_Guard);
        if (guard == nullptr)
            continue;
        // Any overlap is enough: guarding one ship of the guarded group makes the answer true.
        if (guard->m_entsToGuard.containsAnyOfMe(ships))
            return true;
    }
    return false;
}

bool EntGroup_IsBuilding(const char* name, const char* type)
{
    const ENTGroup* group = Find("EntGroup_IsBuilding", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    // The wanted type may stand for several records, so their ids are collected first and each
    // build job is then matched against the set.
    std::set<uint32_t> ids;
    // The text is tried as the name of one exact record first. Only when that gives no usable id
    // is it read as a subsystem type, which can match many records.
    const uint32_t id = Qv2Identify::GetEntStaticId(Text(type));
    if (id != 0 && Qv2Identify::GetStatic(id) != nullptr) {
        ids.insert(id);
    } else {
        // Matches subsystem records by their type text. The entity type is tested before the
        // static_cast, because the cast is valid only for subsystem records.
        struct Generic : StaticFinder {
            const char* text;
            bool operator()(const EntStatic* record) const override
            {
                return record != nullptr && record->type == EntType::SubSystem &&
                       GroupLibrary::SameText(static_cast<const SubSystemStatic*>(record)->typeString.c_str(), text);
            }
        } finder;
        // The finder keeps a bare pointer to the script's text, which is fine because it is used
        // only for the search in this call.
        finder.text = Text(type);
        std::list<EntStatic*> found;
        staticGetMatchingStatics(finder, found);
        for (const EntStatic* record : found)
            ids.insert(Qv2Identify::GetEntStaticId(record->name));
    }
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        for (const BuildJob* job : queue->getJobs()) {
            // Jobs without a type or without build data are passed over. If no record matched the
            // text, the set is empty and every job fails the count test, so the answer is false.
            const BuildJobType* kind = job != nullptr ? job->m_jobTypeOwner : nullptr;
            if (kind != nullptr && kind->buildData != nullptr && ids.count(kind->buildData->m_thingId) != 0)
                return true;
        }
    }
    return false;
}

int EntGroup_GetNextPathPoint(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetNextPathPoint", name);
    if (group == nullptr)
        return -1;
    if (group->getSquadrons().empty()) {
        sagaTracef(kCombatQueryChannel, "EntGroup_GetNextPathPoint: nothing in entgroup (%s)", Text(name));
        return -1;
    }
    // Only the first squadron's waypoint command is read. Having no such command gives -1, the
    // same as a missing or empty group, so -1 means "no path point" in all these cases.
    const auto* path = CommandOf<WaypointMoveCommand>(group->getSquadrons()[0], COMMAND_WaypointMove);
    return path != nullptr ? path->getNextDestinationIndex() : -1;
}

bool EntGroup_IsReturningHarvest(const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsReturningHarvest", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons()) {
            const auto* resource = CommandOf<ResourceCommand>(squadron, COMMAND_Resource);
            // The first squadron harvesting something other than salvage settles the answer.
            // Salvage runs use the same command class and are left to EntGroup_IsReturningSalvage.
            if (resource != nullptr && !resource->m_resourcingSalvage)
                return resource->m_resourcingState == kResourceDone || resource->m_resourcingState == kResourceDocking;
        }
    return false;
}

bool EntGroup_IsReturningSalvage(const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsReturningSalvage", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons()) {
            // Salvage can be brought home by two kinds of command. The dedicated one is looked at
            // first and, if present, decides at once; otherwise a resource command marked as
            // salvaging decides.
            if (const auto* salvage = CommandOf<SalvageCommand>(squadron, COMMAND_Salvage))
                return salvage->m_State == kSalvageTowing;
            const auto* resource = CommandOf<ResourceCommand>(squadron, COMMAND_Resource);
            if (resource != nullptr && resource->m_resourcingSalvage)
                return resource->m_resourcingState == kResourceDone || resource->m_resourcingState == kResourceDocking;
        }
    return false;
}

// Gives the first amount above zero in list order, not a sum. With amounts 0, 40 and 25 the answer
// is 40.
float EntGroup_GetTechHarvestedAmount(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetTechHarvestedAmount", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (const auto* salCap = CommandOf<SalCapCommand>(squadron, COMMAND_SalCap))
                if (salCap->m_techHarvested > 0.0f)
                    return salCap->m_techHarvested;
    return 0.0f;
}

void EntGroup_GetEntGroupSalvagingGroup(const char* name, const char* output)
{
    LatchedGroup("EntGroup_GetEntGroupSalvagingGroup", name, output, Latched::Salvaging);
}

void EntGroup_GetEntGroupCapturingGroup(const char* name, const char* output)
{
    LatchedGroup("EntGroup_GetEntGroupCapturingGroup", name, output, Latched::Capturing);
}

void EntGroup_GetEntGroupRepairingGroup(const char* name, const char* output)
{
    LatchedGroup("EntGroup_GetEntGroupRepairingGroup", name, output, Latched::Repairing);
}

void EntGroup_GetEntGroupBeingCapturedGroup(const char* name, const char* output)
{
    LatchedGroup("EntGroup_GetEntGroupBeingCapturedGroup", name, output, Latched::BeingCaptured);
}

// ---- Interface and display ----

bool EntGroup_Selected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_Selected", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    // Every ship must be selected, and one that is not ends the search. The ship's own selected
    // state is read here, not the interface hook that the subsystem queries use.
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron))
            if (!ship->isSelected())
                return false;
    return true;
}

bool EntGroup_SubSystemSelected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_SubSystemSelected", name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        // One selected subsystem on any ship of the group is enough.
        for (const SubSystem* part : ship->getSubSystems())
            if (InInterfaceSelection(part))
                return true;
    }
    return false;
}

// Answers -1 for a missing or empty group, 0 when no research subsystem is found, 1 when one
// exists but none is selected, and 2 when one is selected.
int EntGroup_ResearchModuleExistOrSelected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_ResearchModuleExistOrSelected", name);
    if (group == nullptr || group->getSquadrons().empty())
        return -1;
    int result = 0;
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems()) {
            // The cast filters out parts whose record is not a subsystem record, so isResearch is
            // read only where it exists.
            const auto* type = part != nullptr ? dynamic_cast<const SubSystemStatic*>(part->getStatic()) : nullptr;
            if (type == nullptr || !type->isResearch)
                continue;
            if (InInterfaceSelection(part))
                return 2;
            // The search goes on after this, because a later module may be selected. With two
            // modules of which the second is selected, the first sets 1 and the second returns 2.
            result = 1;
        }
    }
    return result;
}

bool EntGroup_AssignedToGroup(const char* name, int number)
{
    const ENTGroup* group = Find("EntGroup_AssignedToGroup", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    Selection ships(kMask);
    GroupLibrary::ShipsOf(*group, ships);
    // The range is tested before the hook is called, so the hook only ever receives numbers from 1
    // to 20.
    if (number < 1 || number > kHotKeyGroups)
        return false;
    const SagaHooks::Table& hooks = SagaHooks::get();
    // Compares against the interface's own list for that hot-key number, while
    // EntGroup_IsInControlGroup asks each ship for its flag. Without the hook the answer is false.
    const Selection* members = hooks.hotKeyGroup != nullptr ? hooks.hotKeyGroup(number) : nullptr;
    return members != nullptr && members->contains(ships);
}

bool EntGroup_IsInControlGroup(int number, const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsInControlGroup", name);
    if (group == nullptr)
        return false;
    // The ship remembers its hot-key groups among its local flags (groups 1 to 20).
    if (number < 1 || number > kHotKeyGroups)
        return false;
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron))
            if (!ship->isInGroup(number))
                return false;
    // The loop finds nothing to object to in an empty group, so emptiness is tested here to keep
    // the answer false for it.
    return !group->getSquadrons().empty();
}

bool EntGroup_OnScreen(const char* name)
{
    const ENTGroup* group = Find("EntGroup_OnScreen", name);
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons()) {
            const Ship* ship = ShipOf(squadron);
            if (ship == nullptr)
                continue;
            // Through its own id: a dead ship is no longer found.
            const Ent* live = ship->getEntID().getEntPtr();
            // One ship not marked out of view is enough. The flag is local to this peer's display,
            // so it must not steer the simulation.
            if (live != nullptr && !live->isLocalFlagSet(Ent::LF_OutOfView))
                return true;
        }
    return false;
}

// True once any ship passes the hook's distance test. The largest float has a square root of about
// 1.8e19, so without the FLT_MAX test a script passing a greater distance could get true for a
// ship that was not drawn.
bool EntGroup_HasBeenRendered(const char* name, float distance)
{
    const ENTGroup* group = Find("EntGroup_HasBeenRendered", name);
    const SagaHooks::Table& hooks = SagaHooks::get();
    if (group != nullptr)
        for (Squadron* squadron : group->getSquadrons())
            if (const Ship* ship = ShipOf(squadron))
                // A ship not drawn since its reset keeps the largest float, whose square root a
                // huge distance would still pass: not drawn is never drawn near enough.
                if (ship->getRenderedDistance() < FLT_MAX && hooks.hasBeenRenderedAt != nullptr &&
                    hooks.hasBeenRenderedAt(*ship, distance))
                    return true;
    return false;
}

// Starts a new observation for EntGroup_HasBeenRendered: after the reset, a ship counts again only
// once it has been drawn. Without the hook nothing changes.
void EntGroup_ResetRenderedFlags(const char* name)
{
    const SagaHooks::Table& hooks = SagaHooks::get();
    if (const ENTGroup* group = Find("EntGroup_ResetRenderedFlags", name))
        for (Squadron* squadron : group->getSquadrons())
            if (Ship* ship = ShipOf(squadron))
                if (hooks.resetRenderedFlags != nullptr)
                    hooks.resetRenderedFlags(*ship);
}

// Sets or clears the visibility mark on each squadron that still has a ship; squadrons without one
// keep their present mark. The effect lasts beyond the call, so a script that reveals a group must
// call again with false to end it.
void FOW_RevealGroup(const char* name, bool reveal)
{
    if (const ENTGroup* group = Find("FOW_RevealGroup", name))
        for (Squadron* squadron : GroupLibrary::Members(*group))
            if (ShipOf(squadron) != nullptr)
                squadron->setFOWVisible(reveal);
}

}  // namespace luateamquery
