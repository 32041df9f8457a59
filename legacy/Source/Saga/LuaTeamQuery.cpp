/*
 * Answers mission-script questions about named groups of squadrons, and fills, slows, speeds up or
 * reveals such groups, as plain functions that a Lua state can call. A call turns the group's name
 * into an ENTGroup, walks its squadrons and the ships in them, and returns a plain value or puts
 * squadrons into a second, named result group. A missing group is normally traced and answered
 * with a fixed fallback value, so a script carries on. Fills check that the result group may be
 * changed, and those that work out their own squadrons gather them in a local list before adding.
 * Register publishes the functions and the ability constants to a Lua state, and DeRegister drops
 * the stored bindings.
 */
#include "Source/Saga/LuaTeamQuery.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"
#include "Source/Saga/TeamQueryAbilities.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A piece of a nebula or dust-cloud list may have 255 characters, counted before trimming.
constexpr size_t kLongestPiece = 255;

// Gives trace formats and std::string a real string in place of null, because passing null to
// either is undefined behaviour.
const char* Text(const char* s) { return s != nullptr ? s : ""; }

// The group of that name; a missing one writes "<trace name>: could not find entgroup (<name>)".
// Several functions trace under another function's name, as scripts of this edition expect.
ENTGroup* Find(const char* traceName, const char* name)
{
    // The quiet lookup leaves the reporting to this function, so the trace carries the caller's
    // name. Callers must test the result for null.
    ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr)
        sagaTracef("%s: could not find entgroup (%s)", traceName, Text(name));
    return group;
}

// Distances are compared as squares throughout, which saves the square root. An offset of (1, 2,
// 2) gives 9, to be compared with a radius of 3 squared.
float LengthSquared(const vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Where a member stands, for the volume questions many rules ask of big groups on every step: a
// ship (only the ship class makes objects of that kind) is where its rigid body is, read without
// the virtual call; any other kind is asked.
static_assert(std::is_same_v<decltype(&Ship::getPosition), vector3 (EntRigidBody::*)() const>,
              "a ship's position must stay its rigid body's");
vector3 PositionOf(const Ent& member)
{
    // The cast relies on the entity type tag alone, and the qualified call bypasses virtual
    // dispatch. If Ship declared its own getPosition, the type of &Ship::getPosition would change
    // and the assertion above would stop the build, rather than let this shortcut return a
    // different position from the virtual call.
    if (member.getEntType() == EntType::Ship)
        return static_cast<const Ship&>(member).EntRigidBody::getPosition();
    return member.getPosition();
}

// Looks at slot 0 only. The answer is null when the squadron is empty, when that slot is null or
// when its entity is not a ship; later slots are not tried, so callers have to handle null even
// for a squadron that has members.
const Ship* FirstShip(const Squadron* squadron)
{
    const Selection& ships = squadron->getShipSelection();
    return ships.count() > 0 && ships[0] != nullptr ? ships[0]->getShipPtr() : nullptr;
}

// Every member of the group's squadrons, in order (what a squadron holds are its ships).
std::vector<Ent*> MembersOf(const ENTGroup& group)
{
    // The pointers are copied into a new vector, so a caller can change the group's squadrons
    // while looping over the result. The entities are not owned by it.
    std::vector<Ent*> out;
    for (const Squadron* squadron : group.getSquadrons()) {
        const Selection& members = squadron->getShipSelection();
        for (uint32_t i = 0; i < members.count(); ++i)
            if (members[i] != nullptr)
                out.push_back(members[i]);
    }
    return out;
}

// The members that are ships.
std::vector<const Ship*> ShipsOf(const ENTGroup& group)
{
    // Filters by getShipPtr, which is null for a member that is not a ship. Questions that ask
    // whether all ships meet a condition therefore pass over other members.
    std::vector<const Ship*> out;
    for (Ent* member : MembersOf(group))
        if (const Ship* ship = member->getShipPtr())
            out.push_back(ship);
    return out;
}

// Empties the result group; false (traced) for a group over a player's own list.
bool Clear(const char* caller, ENTGroup& group)
{
    // The permission check comes before the first removal, so a refused group keeps its content.
    if (!GroupLibrary::Changeable("", caller, group))
        return false;
    // Walks the list that GroupLibrary::Members returns and not group.getSquadrons(), since each
    // removal changes the latter.
    for (Squadron* squadron : GroupLibrary::Members(group))
        group.removeSquadronFromENTGroup(squadron);
    return true;
}

// One nebula or dust cloud named by a piece of a list: a piece of 256 characters or more is a
// fatal report and names nothing; the trimmed name is looked up by the manager.
template <class Group, class Manager>
Group* findGroup(const char* piece, unsigned length, const char* caller, const Manager& manager)
{
    if (length > kLongestPiece) {
        dbFatalfAux("Name of the dustcloud/nebula cannot exceed 254 characters!!");
        return nullptr;
    }
    std::string name(piece, length);
    // A piece made of spaces only names nothing and is skipped without a trace. Otherwise both
    // ends are trimmed: in "  Alpha " the first letter is at 2 and the last at 6, so 6 - 2 + 1 = 5
    // characters are kept. The second search cannot fail once the first has found something.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return nullptr;
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    Group* group = manager.findGroup(name.c_str());
    if (group == nullptr)
        sagaTracef("%s: could not find dustcloud/nebula (%s)", caller, name.c_str());
    return group;
}

// Splits a comma-separated list and looks up each piece in turn. For "a,,b" the pieces start at 0,
// 2 and 3; the middle one is empty and is skipped silently, leaving a and b. Unknown names are
// traced by findGroup and left out, so the result may be shorter than the list or empty. A null
// list acts as an empty one.
template <class Group, class Manager>
std::vector<Group*> NamedGroups(const Manager& manager, const char* list, const char* caller)
{
    std::vector<Group*> found;
    const std::string text = Text(list);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            if (Group* group = findGroup<Group>(text.c_str() + start, static_cast<unsigned>(end - start), caller, manager))
                found.push_back(group);
        // Steps past the comma. At the last piece end equals the text's size, so start becomes
        // larger than the size and the loop ends.
        start = end + 1;
    }
    return found;
}

// One squadron in one of the named clouds is enough, and the search stops at the first such cloud.
// The whole list has been looked up by then, so unknown names are traced even when an earlier
// cloud gives the answer.
template <class Group, class Manager>
bool AnyInside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = Find(caller, groupName);
    if (group == nullptr)
        return false;
    for (const Group* cloud : NamedGroups<Group>(manager, list, caller))
        if (cloud->areAnySquadronsInside(*group))
            return true;
    return false;
}

// A squadron counts as outside only when it is in none of the named clouds. With three squadrons,
// one in the first cloud and another in the second, one is left over and the answer is true.
template <class Group, class Manager>
bool AnyOutside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = Find(caller, groupName);
    if (group == nullptr)
        return false;
    // The squadrons are struck from a local copy, so the group itself stays as it was. When no
    // name in the list is found nothing is struck, and a group with squadrons then counts as
    // outside.
    SquadronList left;
    for (Squadron* squadron : group->getSquadrons())
        left.push_back(squadron);
    for (const Group* cloud : NamedGroups<Group>(manager, list, caller))
        cloud->removeSquadronsInside(left);
    return !left.empty();
}

// The shared end of the two single-cloud fills. The result group must already exist and be
// changeable; this helper neither creates nor empties it, and leaves the filling to the cloud.
template <class Group>
void Inside(const Group* cloud, const char* caller, const char* result, int player)
{
    ENTGroup* group = Find(caller, result);
    if (group == nullptr || !GroupLibrary::Changeable("", caller, *group))
        return;
    // The cloud takes an unsigned player index, so a script's -1 arrives as 4294967295.
    cloud->getSquadronsInside(*group, static_cast<uint32_t>(player));
}

// The shared loop behind the questions that one ship can answer with yes. The test is a plain
// function pointer, so a lambda given here cannot capture anything; what it needs to know travels
// through value. A group without ships gives false.
bool AnyShip(const char* caller, const char* name, bool (*test)(const Ship&, int), int value)
{
    const ENTGroup* group = Find(caller, name);
    if (group == nullptr)
        return false;
    for (const Ship* ship : ShipsOf(*group))
        if (test(*ship, value))
            return true;
    return false;
}

// Both speed setters come through here and differ only in the Squadron method passed as set. Both
// also trace as EntGroup_SetSpeed. The group is looked up before the multiplier is checked, so
// with both wrong only the missing group is reported.
void SetSpeeds(const char* name, float multiplier, void (Squadron::*set)(float))
{
    ENTGroup* group = Find("EntGroup_SetSpeed", name);
    if (group == nullptr)
        return;
    // Zero is accepted. Refusing negative values also lets EntGroup_GetSpeed use -1 to mean that
    // there is no speed to report.
    if (multiplier < 0.0f) {
        sagaTracef("EntGroup_SetSpeed: bad speed (%f), should be >= 0", static_cast<double>(multiplier));
        return;
    }
    for (Squadron* squadron : GroupLibrary::Members(*group))
        (squadron->*set)(multiplier);
}

// The squadron's dock command when it has one.
const DockCommand* DockOf(const Squadron* squadron)
{
    // The cast gives null both when there is no such command and when the object is of another
    // class, so callers need a single test.
    return dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
}

// The result group of a fill, made when missing after the "trying to create it" trace; null when
// it cannot be made.
ENTGroup* ResultGroup(const char* caller, const char* name)
{
    // An existing group is returned as it is, with its content and without asking whether it may
    // be changed; both are left to the caller.
    if (ENTGroup* result = GroupLibrary::FindQuiet(name))
        return result;
    sagaTracef("%s: could not find entgroup (%s), trying to create it", caller, Text(name));
    return universe != nullptr ? universe->getENTGroupManager().addENTGroup(Text(name)) : nullptr;
}

// The values index kCallers in LatchedFill, so the order here and the order of the names there
// must stay the same. BeingCaptured is 3 and picks the fourth name.
enum class Latched { Salvaging, Capturing, Repairing, BeingCaptured };

// The ships registered with the ship to do that work on it, in the order they came.
std::vector<EntID> Workers(const Ship& ship, Latched kind)
{
    // A ship without the matching manager has no workers and gives an empty list. The ids are
    // returned by value, so the caller's loop does not depend on the manager's own vector.
    switch (kind) {
    case Latched::Salvaging:
        return ship.getSalvageManager() != nullptr ? ship.getSalvageManager()->latchPoints().m_registeredShips
                                                   : std::vector<EntID>();
    case Latched::Repairing:
        return ship.getRepairManager() != nullptr ? ship.getRepairManager()->latchPoints().m_registeredShips
                                                  : std::vector<EntID>();
    case Latched::Capturing:
        return ship.getCaptureManager() != nullptr ? ship.getCaptureManager()->m_capturingShips : std::vector<EntID>();
    // Being captured is a state of the ship itself and not of ships working on it, so LatchedFill
    // handles that kind before it would call this function.
    case Latched::BeingCaptured:
        break;
    }
    return {};
}

// The fills of the ships at work on a group's ships: the result is emptied, then each squadron is
// added once. What goes in is gathered first, so that a result naming the group itself ends with
// the answer rather than empty.
void LatchedFill(Latched kind, const char* name, const char* resultName)
{
    // Each fill's name in its traces; a missing result of the being-captured fill is reported
    // under the capturing fill's, as scripts of this edition read it.
    static const char* const kCallers[] = {"EntGroup_GetEntGroupSalvagingGroup", "EntGroup_GetEntGroupCapturingGroup",
                                           "EntGroup_GetEntGroupRepairingGroup",
                                           "EntGroup_GetEntGroupBeingCapturedGroup"};
    const char* caller = kCallers[static_cast<int>(kind)];
    const char* createCaller = kind == Latched::BeingCaptured ? kCallers[1] : caller;
    const ENTGroup* group = Find(caller, name);
    if (group == nullptr)
        return;
    // The result is looked up, and if need be created, only after the source group has been found,
    // so a mistyped source name does not leave a new empty group behind.
    ENTGroup* result = ResultGroup(createCaller, resultName);
    if (result == nullptr || !GroupLibrary::Changeable("", caller, *result))
        return;
    // A vector with a linear search keeps the squadrons in the order they were first met. A set of
    // pointers would order them by memory address, which can differ from one run to the next.
    std::vector<Squadron*> found;
    const auto add = [&found](Squadron* squadron) {
        if (squadron != nullptr && std::find(found.begin(), found.end(), squadron) == found.end())
            found.push_back(squadron);
    };
    for (const Ship* ship : ShipsOf(*group)) {
        // For this kind the group's own squadrons are the answer: one is taken as soon as one of
        // its ships shows capture progress above zero. The workers are not looked at.
        if (kind == Latched::BeingCaptured) {
            if (ship->getCaptureManager() != nullptr && ship->getCaptureManager()->getCaptureProgress() > 0.0f)
                add(ship->getSquadron());
            continue;
        }
        for (const EntID& id : Workers(*ship, kind)) {
            // The list holds ids and not pointers, so an id may no longer lead to an entity. Such
            // an entry is skipped, as is one that is not a ship.
            Ent* ent = id.getEntPtr();
            const Ship* worker = ent != nullptr ? ent->getShipPtr() : nullptr;
            // Being registered is not enough: the worker or the ship it works on must also be
            // latched. Either side will do.
            if (worker != nullptr && (worker->isLatched() || ship->isLatched()))
                add(worker->getSquadron());
        }
    }
    // The return value can be ignored because Changeable has already accepted this group above.
    Clear(caller, *result);
    for (Squadron* squadron : found)
        result->addSquadronToENTGroup(squadron);
}

}  // namespace

namespace luateamquery {

// The player that CountByPlayer counts for. It is shared state, set by EntGroup_CountByPlayer just
// before its loop; another caller of CountByPlayer has to set it first or it will count for the
// player asked about last.
int32_t s_playerIndexToCountBy = 0;

// One step of a running total: takes the count so far and returns it plus this squadron's ships
// that belong to the chosen player. Ownership is read from each ship and not from the squadron.
// Null entries and ships without an owner add nothing.
int CountByPlayer(int count, const Squadron* squadron)
{
    for (const Ship* ship : squadron->getShips()) {
        const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
        if (owner != nullptr && owner->getPlayerIndex() == s_playerIndexToCountBy)
            ++count;
    }
    return count;
}

// Looks at squadrons and not at ships. A missing group counts as empty, so a script cannot tell
// the two apart by the answer, only by the trace.
bool EntGroup_Empty(const char* name)
{
    const ENTGroup* group = Find("EntGroup_Empty", name);
    return group == nullptr || group->getSquadrons().empty();
}

// Counts squadron members and not squadrons: squadrons of 5 and 3 give 8. A missing group gives 0.
int EntGroup_Count(const char* name)
{
    const ENTGroup* group = Find("EntGroupCount", name);
    if (group == nullptr)
        return 0;
    int count = 0;
    for (const Squadron* squadron : group->getSquadrons())
        count += static_cast<int>(squadron->getShipSelection().count());
    return count;
}

int EntGroup_CountByPlayer(const char* name, int player)
{
    const ENTGroup* group = Find("EntGroupCount", name);
    if (group == nullptr)
        return 0;
    // Has to be set before the loop, since CountByPlayer takes the player from here and not from a
    // parameter.
    s_playerIndexToCountBy = player;
    int count = 0;
    for (const Squadron* squadron : group->getSquadrons())
        count = CountByPlayer(count, squadron);
    return count;
}

// The first squadron with an owner answers for the whole group, so a group of mixed ownership
// reports just that one. A missing group gives 0, while a group in which no squadron has an owner
// gives -1.
int EntGroup_GetPlayerOwner(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetPlayerOwner", name);
    if (group == nullptr)
        return 0;
    for (const Squadron* squadron : group->getSquadrons())
        if (const Player* owner = squadron->getPlayerOwner())
            return owner->getPlayerIndex();
    return -1;
}

bool EntGroup_IsInVolume(const char* name, const char* volumeName)
{
    // The volume is looked up before the group, so when both names are wrong only the volume is
    // traced.
    const Volume* volume = GameQuery::FindVolumeByName(Text(volumeName), GameQuery::kAnyVolumeKind);
    // A point holds nothing a ship could be in.
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point) {
        sagaTracef("EntGroup_IsInVolume: could not find volume (%s)", Text(volumeName));
        return false;
    }
    const ENTGroup* group = Find("EntGroup_IsInVolume", name);
    if (group == nullptr)
        return false;
    // Asked of big groups on every step by many rules: the members are walked in place, and the
    // volume's kind and extent are found once (its own test finds them again for every point).
    const Sphere* sphere = volume->getVolumeType() == QV2_VT_Sphere ? dynamic_cast<const Sphere*>(volume) : nullptr;
    // The zero is never compared with anything when the volume is not a sphere, because the test
    // below then asks the volume itself.
    const float radiusSquared = sphere != nullptr ? sphere->m_radius * sphere->m_radius : 0.0f;
    const vector3 centre = volume->getPosition();
    for (const Squadron* squadron : group->getSquadrons()) {
        for (const Ent* member : squadron->getShipSelection()) {
            if (member == nullptr)
                continue;
            const vector3 at = PositionOf(*member);
            // A sphere's surface counts as inside. With radius 10 the limit is 100, and a ship at
            // offset (6, 8, 0) gives 36 + 64 = 100 and is in. One member inside is enough.
            if (sphere != nullptr ? LengthSquared(at - centre) <= radiusSquared : volume->Inside(at))
                return true;
        }
    }
    return false;
}

bool EntGroup_IsShipNearPoint(const char* name, const char* pointName, float radius)
{
    // The reverse of EntGroup_IsInVolume: only a point is accepted here, and any other kind of
    // volume is reported as not found.
    const Volume* point = GameQuery::FindVolumeByName(Text(pointName), GameQuery::kAnyVolumeKind);
    if (point == nullptr || point->getVolumeType() != QV2_VT_Point) {
        sagaTracef("EntGroup_IsInVolume: could not find volume (%s)", Text(pointName));
        return false;
    }
    const ENTGroup* group = Find("EntGroup_IsInVolume", name);
    if (group == nullptr)
        return false;
    // The sphere of that radius round the point, its surface inside (no object is made: the ids
    // every peer hands out stay as they were).
    const vector3 centre = point->getPosition();
    for (const Ent* member : MembersOf(*group))
        if (LengthSquared(member->getPosition() - centre) <= radius * radius)
            return true;
    return false;
}

// Gives a fraction and not a number out of a hundred. Health and maximum are summed before
// dividing, so large squadrons weigh more: 50 of 100 and 300 of 300 give 350 / 400 = 0.875, where
// the mean of the two fractions would be 0.75.
float EntGroup_HealthPercentage(const char* name)
{
    const ENTGroup* group = Find("EntGroup_HealthPercentage", name);
    if (group == nullptr)
        return 0.0f;
    float health = 0.0f, maximum = 0.0f;
    for (const Squadron* squadron : group->getSquadrons()) {
        health += squadron->getTotalHealth();
        maximum += squadron->getTotalMaxHealth();
    }
    // Avoids dividing by zero for a group that has no squadrons or whose maximum health sums to
    // zero; the answer is then 0, the same as for a missing group.
    return maximum > 0.0f ? health / maximum : 0.0f;
}

// The limit on the multiplier and the traces are those of SetSpeeds.
void EntGroup_SetSpeed(const char* name, float multiplier) { SetSpeeds(name, multiplier, &Squadron::setSpeedMultiplier); }

void EntGroup_SetMaxSpeedMultiplier(const char* name, float multiplier)
{
    SetSpeeds(name, multiplier, &Squadron::setMaxSpeedMultiplier);
}

// One ship of the first squadron stands for the group, so the answer depends on the order of the
// squadrons. The zero vector is returned when there is nothing to ask, which a script cannot tell
// from a ship at the origin.
vector3 EntGroup_GetPosition(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetSpeed", name);
    if (group == nullptr || group->getSquadrons().empty())
        return vector3::zero;
    const Ship* lead = GroupLibrary::ShipOf(group->getSquadrons()[0]);
    return lead != nullptr ? lead->getPosition() : vector3::zero;
}

vector3 EntGroup_GetCentrePosition(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetSpeed", name);
    if (group == nullptr)
        return vector3::zero;
    // One position goes in for each squadron, so a squadron of one ship weighs as much as a
    // squadron of many.
    std::vector<vector3> positions;
    for (const Squadron* squadron : group->getSquadrons())
        positions.push_back(squadron->getPositionDtrm());
    // Squadrons at the origin (not in the world) say nothing of where the group is.
    return GroupLibrary::MeanAwayFromOrigin(positions);
}

// Reports the multiplier of the first squadron and not a velocity; EntGroup_GetActualSpeed
// measures movement. A missing or empty group gives -1.
float EntGroup_GetSpeed(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetSpeed", name);
    if (group == nullptr || group->getSquadrons().empty())
        return -1.0f;
    return group->getSquadrons()[0]->getSpeedMultiplier();
}

// Taken from the first ship of the first squadron. A velocity of (3, 4, 0) gives 25 and not 5. A
// square is never negative, so -1 can only mean that there was no ship to measure.
float EntGroup_GetActualSpeed(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetActualSpeed", name);
    const Ship* ship = group != nullptr && !group->getSquadrons().empty() ? FirstShip(group->getSquadrons()[0]) : nullptr;
    // Squared, as scripts of this edition compare it.
    return ship != nullptr ? LengthSquared(ship->getVelocity()) : -1.0f;
}

bool EntGroup_FillEntGroupInVolume(const char* resultName, const char* candidatesName, const char* volumeName)
{
    constexpr const char* kCaller = "EntGroup_FillEntGroupInVolume";
    ENTGroup* result = Find(kCaller, resultName);
    // The result is emptied before the volume and the candidates are looked up, so a call that
    // fails on either leaves it empty and not holding an earlier answer.
    if (result == nullptr || !Clear(kCaller, *result))
        return false;
    const Volume* volume = GameQuery::FindVolumeByName(Text(volumeName), GameQuery::kAnyVolumeKind);
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point) {
        sagaTracef("EntGroup_FillEntGroupInVolume: could not find volume (%s)", Text(volumeName));
        return false;
    }
    const ENTGroup* candidates = Find(kCaller, candidatesName);
    if (candidates == nullptr)
        return false;
    std::vector<Squadron*> inside;
    for (Squadron* squadron : candidates->getSquadrons()) {
        const Selection& members = squadron->getShipSelection();
        for (uint32_t i = 0; i < members.count(); ++i)
            if (members[i] != nullptr && volume->Inside(members[i]->getPosition())) {
                // One member inside brings in the whole squadron, and the break keeps the squadron
                // from being listed once for each such member.
                inside.push_back(squadron);
                break;
            }
    }
    for (Squadron* squadron : inside)
        result->addSquadronToENTGroup(squadron);
    // Tells the script whether the fill found anything, which saves a separate call to
    // EntGroup_Empty.
    return !result->getSquadrons().empty();
}

bool EntGroup_FillProximityEntGroup(const char* resultName, const char* candidatesName, const char* referenceName,
                                    float distance)
{
    constexpr const char* kCaller = "EntGroup_FillProximityEntGroup";
    // Checked before the result is touched, so a bad distance leaves its earlier content in place.
    // A negative distance would otherwise pass as a positive one, because only its square is
    // compared.
    if (distance < 0.0f) {
        sagaTracef("EntGroup_FillProximityEntGroup: bad distance value %f, should be >= 0", static_cast<double>(distance));
        return false;
    }
    ENTGroup* result = Find(kCaller, resultName);
    if (result == nullptr || !Clear(kCaller, *result))
        return false;
    const ENTGroup* reference = Find(kCaller, referenceName);
    if (reference == nullptr)
        return false;
    const ENTGroup* candidates = Find(kCaller, candidatesName);
    if (candidates == nullptr)
        return false;
    // Distances are measured from one position for the whole reference group and not from its
    // nearest ship.
    const vector3 centre = reference->getPosition();
    std::vector<Squadron*> near;
    // Unlike the volume fill, one ship decides for its squadron, so a squadron may be left out
    // although another of its ships is near enough. A distance exactly equal to the limit counts
    // as near.
    for (Squadron* squadron : candidates->getSquadrons())
        if (const Ship* lead = GroupLibrary::ShipOf(squadron);
            lead != nullptr && LengthSquared(lead->getPosition() - centre) <= distance * distance)
            near.push_back(squadron);
    for (Squadron* squadron : near)
        result->addSquadronToENTGroup(squadron);
    return !result->getSquadrons().empty();
}

// True as soon as the two groups share one squadron; neither has to contain the other. The second
// name is looked up only when the first was found, so one call traces at most one missing group.
bool EntGroup_GroupInGroup(const char* name, const char* otherName)
{
    const ENTGroup* group = Find("EntGroup_GroupInGroup", name);
    const ENTGroup* other = group != nullptr ? Find("EntGroup_GroupInGroup", otherName) : nullptr;
    if (other == nullptr)
        return false;
    for (Squadron* squadron : other->getSquadrons())
        if (group->findSquadron(squadron))
            return true;
    return false;
}

void EntGroup_GetSquadronsInsideNebula(const char* result, const char* nebula, int player)
{
    // Takes a single name and passes it on as written, without the splitting and trimming that the
    // list questions do. The nebula is looked up before the result group, so a missing nebula is
    // the one reported.
    const NebulaGroup* cloud = NebulaGroupManager::instance()->findGroup(Text(nebula));
    if (cloud == nullptr) {
        sagaTracef("EntGroup_GetSquadronsInsideNebula: could not find nebula (%s)", Text(nebula));
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideNebula", result, player);
}

void EntGroup_GetSquadronsInsideDustCloud(const char* result, const char* cloudName, int player)
{
    // Works as the nebula fill does, with the dust-cloud manager in place of the nebula one.
    const DustCloudGroup* cloud = DustCloudGroupManager::instance()->findGroup(Text(cloudName));
    if (cloud == nullptr) {
        sagaTracef("EntGroup_GetSquadronsInsideDustCloud: could not find DustCloud (%s)", Text(cloudName));
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideDustCloud", result, player);
}

bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list)
{
    // The list may name several nebulae separated by commas; NamedGroups splits it.
    return AnyInside<NebulaGroup>(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsInsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list)
{
    // Not the opposite of the inside question: a group with one squadron in a nebula and one out
    // of it answers true to both.
    return AnyOutside<NebulaGroup>(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list)
{
    return AnyInside<DustCloudGroup>(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsInsideDustCloud",
                                     group, list);
}

bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list)
{
    return AnyOutside<DustCloudGroup>(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideDustCloud",
                                      group, list);
}

void FOW_RevealGroup(const char* name, bool reveal)
{
    // The flag is set on the squadrons that are in the group at this moment. Squadrons added later
    // are not affected until the function is called again.
    ENTGroup* group = Find("EntGroup_GetHardPointHealth", name);
    if (group == nullptr)
        return;
    for (Squadron* squadron : GroupLibrary::Members(*group))
        squadron->setFOWVisible(reveal);
}

bool EntGroup_Selected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_Selected", name);
    if (group == nullptr)
        return false;
    // The selection comes through a hook that may not be set. Without the hook, or when it returns
    // null, nothing counts as selected.
    const auto selection = SagaHooks::get().interfaceSelection;
    const Selection* selected = selection != nullptr ? selection() : nullptr;
    const std::vector<Ent*> ships = MembersOf(*group);
    if (ships.empty() || selected == nullptr)
        return false;
    // All members must be selected, though the selection may hold other things as well. A group
    // without members has already answered false above.
    for (const Ent* ship : ships)
        if (!selected->has(ship))
            return false;
    return true;
}

// Every squadron must be both asleep and owned by the player; one that fails either test makes the
// answer false. An empty group is not counted as salvaged.
bool EntGroup_SalvagedByPlayer(const char* name, int player)
{
    const ENTGroup* group = Find("EntGroup_SalvagedByPlayer", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    for (const Squadron* squadron : group->getSquadrons())
        if (!squadron->isAsleep() || GroupLibrary::OwnerIndex(squadron) != player)
            return false;
    return true;
}

bool EntGroup_AssignedToGroup(const char* name, int number)
{
    const ENTGroup* group = Find("EntGroup_AssignedToGroup", name);
    // Hot-key groups run from 1 to 20, and a number outside that range is answered here without
    // calling the hook.
    if (group == nullptr || group->getSquadrons().empty() || number < 1 || number > 20)
        return false;
    const auto hotKeys = SagaHooks::get().hotKeyGroup;
    const Selection* members = hotKeys != nullptr ? hotKeys(number) : nullptr;
    if (members == nullptr)
        return false;
    for (const Ent* ship : MembersOf(*group))
        if (!members->has(ship))
            return false;
    return true;
}

// Gives the lowest tactics value among the squadrons: values 2, 1 and 2 give 1. The search starts
// at 3, so the answer is never above 3, and a missing or empty group gives exactly 3.
int EntGroup_GetTactics(const char* name)
{
    const ENTGroup* group = Find("EntGroup_GetTactics", name);
    if (group == nullptr)
        return 3;
    int least = 3;
    for (const Squadron* squadron : group->getSquadrons())
        if (squadron->getTactics() < least)
            least = squadron->getTactics();
    return least;
}

bool EntGroup_IsDoingAbility(const char* name, int ability)
{
    // One ship using the ability at the moment is enough. The ability number is the value AnyShip
    // hands to the test.
    return AnyShip("EntGroup_IsDoingAbility", name,
                   [](const Ship& ship, int which) { return ship.isCurrentAbility(which); }, ability);
}

bool EntGroup_CanDoAbility(const char* name, int ability)
{
    // Asks whether a ship is able to use the ability now, not whether it is using it; one able
    // ship is enough.
    return AnyShip("EntGroup_CanDoAbility", name,
                   [](const Ship& ship, int which) { return ship.isCurrentlyAble(which); }, ability);
}

bool EntGroup_UnderAttack(const char* name)
{
    // The test needs no extra value, so the 0 is only there to fill AnyShip's parameter.
    return AnyShip("EntGroup_GetAttackers", name, [](const Ship& ship, int) { return ship.isBeingAttacked(); }, 0);
}

// True when one member is alive and does not carry the out-of-view flag. The dead test is needed
// because the flag says nothing of whether the member still lives.
bool EntGroup_OnScreen(const char* name)
{
    const ENTGroup* group = Find("EntGroup_OnScreen", name);
    if (group == nullptr)
        return false;
    for (const Ent* member : MembersOf(*group))
        if (!member->isDead() && (member->getLocalFlags() & Ent::LF_OutOfView) == 0)
            return true;
    return false;
}

// A group without ships has none that fails the test and so answers true. A missing group answers
// false.
bool EntGroup_AreAllInHyperspace(const char* name)
{
    const ENTGroup* group = Find("EntGroup_AreAllInHyperspace", name);
    if (group == nullptr)
        return false;
    for (const Ship* ship : ShipsOf(*group))
        if (!ship->isInHyperspace())
            return false;
    return true;
}

bool EntGroup_AreAnyFromTheseAttackFamilies(const char* name, const char* families)
{
    const ENTGroup* group = Find("EntGroup_AreAnyFromTheseAttackFamilies", name);
    if (group == nullptr)
        return false;
    const FamilyList& attack = FamilyListMgr::instance()->attackFamily;
    // One bit for each wanted family, so each squadron needs a single test. Families with indices
    // 2 and 5 give a mask of 4 + 32 = 36; a ship of family 5 tests 36 & 32, which is not zero, and
    // matches.
    uint32_t mask = 0;
    // Names that are not attack families are skipped without a trace. If none is known the mask
    // stays 0 and the answer is false.
    for (const std::string& piece : GroupLibrary::ListPieces(families)) {
        if (!attack.DoesExist(piece))
            continue;
        const int32_t index = attack.GetFamilyIndex(piece);
        if (index >= 0 && index <= 31)
            mask |= 1u << index;
    }
    // The first ship speaks for its squadron. A squadron without one, or whose ship has no static
    // data, is passed over.
    for (const Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = FirstShip(squadron);
        if (ship == nullptr || ship->getStatic() == nullptr)
            continue;
        // A family beyond the mask's 32 bits matches nothing (its index taken modulo 32 would
        // answer for another family).
        const int32_t family = static_cast<int32_t>(ship->getStatic()->AttackFamily);
        if (family >= 0 && family <= 31 && (mask & (1u << family)) != 0)
            return true;
    }
    return false;
}

bool EntGroup_AreAnyOfTheseTypes(const char* name, const char* types)
{
    const ENTGroup* group = Find("EntGroup_AreAnyOfTheseTypes", name);
    if (group == nullptr)
        return false;
    // The list is turned into type ids once, before the squadrons are walked, and then compared
    // with each squadron's ship type. An empty list matches nothing.
    const std::vector<uint32_t>& ids = GroupLibrary::TypeListIds(types);
    for (const Squadron* squadron : group->getSquadrons())
        for (uint32_t wanted : ids)
            if (wanted == squadron->getShipTypeId())
                return true;
    return false;
}

// All squadrons must belong to one and the same strike group. A squadron without a strike group,
// or with another than the first one's, ends the search with false. A group with no squadrons
// answers true.
bool EntGroup_InStrikeGroup(const char* name)
{
    const ENTGroup* group = Find("EntGroup_InStrikeGroup", name);
    if (group == nullptr)
        return false;
    const StrikeGroup* first = nullptr;
    for (const Squadron* squadron : group->getSquadrons()) {
        const StrikeGroup* own = squadron->getStrikeGroup();
        if (own == nullptr || (first != nullptr && own != first))
            return false;
        first = own;
    }
    return true;
}

// Squadrons without a dock command are passed over. If the first one that has such a command is
// still on its way, the answer is false even when a later squadron is docked.
bool EntGroup_IsDocked(const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsDocked", name);
    if (group == nullptr)
        return false;
    // The first squadron with a dock command answers for the group.
    for (const Squadron* squadron : group->getSquadrons())
        if (const DockCommand* dock = DockOf(squadron))
            return dock->isDocked();
    return false;
}

bool EntGroup_IsDockedEntGroup(const char* name, const char* carriersName)
{
    const ENTGroup* group = Find("EntGroup_Health", name);
    const ENTGroup* carriers = group != nullptr ? Find("EntGroup_Health", carriersName) : nullptr;
    if (carriers == nullptr)
        return false;
    // Unlike EntGroup_IsDocked, this looks at all squadrons until one fits. The squadron must have
    // finished docking, and the ship it docked with must be in a squadron of the carriers group.
    for (const Squadron* squadron : group->getSquadrons()) {
        const DockCommand* dock = DockOf(squadron);
        if (dock == nullptr || !dock->isDocked())
            continue;
        Ent* with = dock->getDockWithEnt();
        const Ship* carrier = with != nullptr ? with->getShipPtr() : nullptr;
        if (carrier != nullptr && carrier->getSquadron() != nullptr && carriers->findSquadron(carrier->getSquadron()))
            return true;
    }
    return false;
}

// A single uncloaked ship makes the answer false. Members that are not ships are ignored, so they
// cannot spoil it.
bool EntGroup_IsCloaked(const char* name)
{
    const ENTGroup* group = Find("EntGroup_Selected", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    for (Ent* member : MembersOf(*group))
        if (member->getShipPtr() != nullptr && !member->getVisibility().isCloaked())
            return false;
    return true;
}

// One squadron in hyperspace, or with a hyperspace command active, makes this false. It is not the
// opposite of EntGroup_AreAllInHyperspace: a group split between the two states answers false to
// both.
bool EntGroup_AreAllInRealSpace(const char* name)
{
    const ENTGroup* group = Find("EntGroup_AreAllInRealSpace", name);
    if (group == nullptr)
        return false;
    // A squadron on its way into hyperspace is no longer counted as in real space.
    for (const Squadron* squadron : group->getSquadrons())
        if (squadron->isInHyperspace() || dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand()) != nullptr)
            return false;
    return true;
}

void EntGroup_GetAttackers(const char* name, const char* resultName)
{
    constexpr const char* kCaller = "EntGroup_GetAttackers";
    const ENTGroup* group = Find(kCaller, name);
    if (group == nullptr)
        return;
    ENTGroup* result = GroupLibrary::FindQuiet(resultName);
    if (result == nullptr) {
        sagaTracef("%s: could not find entgroup (%s), trying to create it", kCaller, Text(resultName));
        result = universe != nullptr ? universe->getENTGroupManager().addENTGroup(Text(resultName)) : nullptr;
    }
    // Naming the group itself as the result ends the call here, before Clear could empty the very
    // group whose attackers are wanted.
    if (result == nullptr || result == group || !Clear(kCaller, *result))
        return;
    std::vector<Squadron*> attackers;
    for (const Ship* ship : ShipsOf(*group)) {
        if (!ship->isBeingAttacked())
            continue;
        // The list of attackers is read only from ships that are being attacked now. Attackers
        // that are not ships or have no squadron are left out.
        const Selection& by = ship->getShipsAttacking();
        for (uint32_t i = 0; i < by.count(); ++i)
            if (const Ship* attacker = by[i] != nullptr ? by[i]->getShipPtr() : nullptr)
                if (attacker->getSquadron() != nullptr)
                    attackers.push_back(attacker->getSquadron());
    }
    // The gathered list can name a squadron several times, once for each of its attacking ships.
    // The test against the growing result keeps each squadron in once.
    for (Squadron* squadron : attackers)
        if (!result->findSquadron(squadron))
            result->addSquadronToENTGroup(squadron);
}

// The carriers are read first, and when that group is missing or empty the result is not even
// looked up. A missing result is only traced here and not created, unlike in
// EntGroup_GetAttackers.
void EntGroup_GetEntGroupDockedWithGroup(const char* name, const char* resultName)
{
    constexpr const char* kCaller = "EntGroup_GetEntGroupDockedWithGroup";
    const ENTGroup* carriers = Find(kCaller, name);
    if (carriers == nullptr || carriers->getSquadrons().empty())
        return;
    ENTGroup* result = Find(kCaller, resultName);
    if (result == nullptr || !GroupLibrary::Changeable("", kCaller, *result))
        return;
    // The result keeps what it held: scripts gather the docked of several groups in one.
    std::vector<Squadron*> docked;
    for (const Ship* ship : ShipsOf(*carriers))
        if (const ShipHold* hold = ship->getShipHold())
            for (Squadron* inside : hold->m_squadsInHold)
                docked.push_back(inside);
    // Skips squadrons the result already holds, either from an earlier call or from earlier in
    // this list.
    for (Squadron* squadron : docked)
        if (!result->findSquadron(squadron))
            result->addSquadronToENTGroup(squadron);
}

bool EntGroup_IsGateDeployed(const char* name, const char* otherName)
{
    const ENTGroup* group = Find("EntGroup_IsGateDeployed", name);
    const ENTGroup* other = group != nullptr ? Find("EntGroup_IsGateDeployed", otherName) : nullptr;
    if (other == nullptr || group->getSquadrons().empty() || other->getSquadrons().empty())
        return false;
    // Only the first squadron of each group is taken as the gate, so a script should keep one gate
    // in each group.
    const Squadron* a = group->getSquadrons()[0];
    const Squadron* b = other->getSquadrons()[0];
    // Each gate stands and names the other.
    const auto standsFor = [](const Squadron* gate, const Squadron* partner) {
        const auto* form = dynamic_cast<const FormHyperspaceGateCommand*>(gate->tryToGetCommand(COMMAND_FormHyperspaceGate));
        return form != nullptr && form->m_State == FormHyperspaceGateCommand::kReady && form->getTargetGate() == partner;
    };
    return standsFor(a, b) && standsFor(b, a);
}

// One guarding squadron with one member of the other group among its wards is enough. Squadrons
// without a guard command are passed over.
bool EntGroup_IsGuardingEntGroup(const char* guardsName, const char* guardedName)
{
    const ENTGroup* guards = Find("EntGroup_IsGuardingEntGroup", guardsName);
    const ENTGroup* guarded = guards != nullptr ? Find("EntGroup_IsGuardingEntGroup", guardedName) : nullptr;
    if (guarded == nullptr || guards->getSquadrons().empty() || guarded->getSquadrons().empty())
        return false;
    const std::vector<Ent*> wards = MembersOf(*guarded);
    for (const Squadron* squadron : guards->getSquadrons()) {
        const auto* guard = dynamic_cast<const GuardCommand*>(squadron->tryToGetCommand(COMMAND_Guard));
        if (guard == nullptr)
            continue;
        for (const Ent* ward : wards)
            if (guard->m_entsToGuard.has(ward))
                return true;
    }
    return false;
}

// Tests the squadrons of the player against those of the group, pair by pair, and stops at the
// first hit. A negative index becomes a very large number when cast to unsigned, so the one
// comparison with the player count refuses it too.
bool EntGroup_PlayerIsInSensorRange(const char* name, int playerIndex)
{
    const ENTGroup* group = Find("EntGroup_Selected", name);
    // A negative index is as unknown as one past the last player.
    if (group == nullptr || group->getSquadrons().empty() || universe == nullptr ||
        static_cast<uint32_t>(playerIndex) >= universe->getPlayerCount())
        return false;
    const Player* player = universe->getPlayer(playerIndex);
    if (player == nullptr)
        return false;
    for (const Squadron* watcher : player->m_ownedSquadrons) {
        const Ship* eye = watcher != nullptr ? FirstShip(watcher) : nullptr;
        if (eye == nullptr || eye->getStatic() == nullptr)
            continue;
        // The range belongs to the watching ship's type and is read from its static data. Only the
        // first ship of each squadron is measured, on both sides, and a distance exactly equal to
        // the range does not count.
        const float range = eye->getStatic()->prmSensorRange;
        for (const Squadron* squadron : group->getSquadrons())
            if (const Ship* ship = FirstShip(squadron))
                if (LengthSquared(ship->getPosition() - eye->getPosition()) < range * range)
                    return true;
    }
    return false;
}

// One selected subsystem on one ship is enough. It is the subsystem itself that must be in the
// selection; a selected ship does not count for its parts.
bool EntGroup_SubSystemSelected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_SubSystemSelected", name);
    if (group == nullptr)
        return false;
    const auto selection = SagaHooks::get().interfaceSelection;
    const Selection* selected = selection != nullptr ? selection() : nullptr;
    if (selected == nullptr)
        return false;
    for (const Ship* ship : ShipsOf(*group))
        for (const SubSystem* part : ship->getSubSystems())
            if (part != nullptr && selected->has(part))
                return true;
    return false;
}

// Answers with a code: -1 for a missing or empty group, 0 when there is no research subsystem, 1
// when there is one but none is selected, and 2 when one is selected.
int EntGroup_ResearchModuleExistOrSelected(const char* name)
{
    const ENTGroup* group = Find("EntGroup_SubSystemSelected", name);
    if (group == nullptr || group->getSquadrons().empty())
        return -1;
    const auto selection = SagaHooks::get().interfaceSelection;
    const Selection* selected = selection != nullptr ? selection() : nullptr;
    bool exists = false;
    for (const Ship* ship : ShipsOf(*group))
        for (const SubSystem* part : ship->getSubSystems()) {
            const SubSystemStatic* type = part != nullptr ? part->getSubSystemStatic() : nullptr;
            if (type == nullptr || !type->isResearch)
                continue;
            // A selected module settles the answer at once, while one that merely exists is only
            // noted, because a later ship may still have a selected one. Without a selection the
            // answer can be at most 1.
            if (selected != nullptr && selected->has(part))
                return 2;
            exists = true;
        }
    return exists ? 1 : 0;
}

bool EntGroup_HasFiredAtEntGroup(const char* shootersName, const char* targetsName, const char* weapon)
{
    const Ship* shooter = nullptr;
    const Ship* target = nullptr;
    // Turns the two group names into one shooter and one target, which are written to the
    // variables passed in. On failure they are not used.
    if (!TeamActions::FireWatchShips(shootersName, targetsName, shooter, target))
        return false;
    // The watch is found by shooter, target and weapon together, so these must be the same as when
    // it was set. No watch gives false, the same as a watch that has not been triggered yet.
    WeaponFireEvent* watch = universe->FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), Text(weapon));
    if (watch == nullptr || !watch->m_eventTriggered)
        return false;
    // Answered once: a mission that waits for the next shot sets its watch again.
    universe->removeWeaponFireEvent(watch);
    return true;
}

bool EntGroup_HasUpgrade(const char* name, const char* research)
{
    const ENTGroup* group = Find("EntGroup_HasUpgrade", name);
    if (group == nullptr)
        return false;
    for (const Squadron* squadron : group->getSquadrons()) {
        // A fresh list for each squadron, so upgrades of an earlier one are not compared again.
        // One squadron with the research is enough.
        std::list<ResearchData*> upgrades;
        squadron->getListOfAllUpgrades(upgrades);
        for (const ResearchData* item : upgrades)
            if (GroupLibrary::SameText(item->m_Name.c_str(), Text(research)))
                return true;
    }
    return false;
}

bool EntGroup_IsBuilding(const char* name, const char* typeName)
{
    const ENTGroup* group = Find("EntGroup_IsBuilding", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    // A type's own name means that type; any other name is a subsystem type string, meaning every
    // subsystem type of that kind.
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    std::set<uint32_t> wanted;
    const uint32_t id = Qv2Identify::GetHash(Text(typeName));
    // An id of 0 is treated as no type and cannot match. Names are compared through their hashes,
    // the same form of id that build jobs are compared with below.
    for (const EntStatic* record : records)
        if (id != 0 && Qv2Identify::GetHash(record->name.c_str()) == id)
            wanted.insert(id);
    // Runs only when the name was not that of a loaded type, so a type's own name takes precedence
    // over a subsystem type string spelled the same. Several records may match here, and all their
    // ids are wanted.
    if (wanted.empty())
        for (const EntStatic* record : records) {
            const auto* part = record->type == EntType::SubSystem ? dynamic_cast<const SubSystemStatic*>(record) : nullptr;
            const uint32_t partId = part != nullptr ? Qv2Identify::GetHash(part->name.c_str()) : 0;
            if (partId != 0 && GroupLibrary::SameText(part->typeString.c_str(), Text(typeName)))
                wanted.insert(partId);
        }
    // Nothing loaded goes by this name, so no job can match and the queues need not be read.
    if (wanted.empty())
        return false;
    // Every item queued counts, not only the one being paid for.
    for (const Ship* ship : ShipsOf(*group))
        if (const BuildQueue* queue = ship->getBuildQueue())
            for (const BuildJob* job : queue->getJobs())
                if (job != nullptr && job->m_jobTypeOwner != nullptr && wanted.count(job->m_jobTypeOwner->typeIdToBuild) != 0)
                    return true;
    return false;
}

// Here the number comes first and the group second, unlike in the other questions about a group.
// Every ship must show that hot-key number, and a group without ships answers true.
bool EntGroup_IsInControlGroup(int number, const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsInControlGroup", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    for (const Ship* ship : ShipsOf(*group))
        if (ship->getDisplayedHotkeyGroup() != number)
            return false;
    return true;
}

void EntGroup_GetEntGroupSalvagingGroup(const char* name, const char* result)
{
    // This and the three functions after it differ only in the kind passed on, which selects both
    // the ships looked for and the name used in traces.
    LatchedFill(Latched::Salvaging, name, result);
}
void EntGroup_GetEntGroupCapturingGroup(const char* name, const char* result)
{
    LatchedFill(Latched::Capturing, name, result);
}
void EntGroup_GetEntGroupRepairingGroup(const char* name, const char* result)
{
    LatchedFill(Latched::Repairing, name, result);
}
void EntGroup_GetEntGroupBeingCapturedGroup(const char* name, const char* result)
{
    LatchedFill(Latched::BeingCaptured, name, result);
}

}  // namespace luateamquery

// Puts the constants and functions into the given Lua state. It reports success in every case,
// since no step here is checked.
bool LuaTeamQueryLib::Register(LuaConfig& state)
{
    // The ability numbers become Lua globals, so a script can pass a name to
    // EntGroup_IsDoingAbility and EntGroup_CanDoAbility instead of a bare number.
    for (const TeamQueryAbilities::Constant& ability : TeamQueryAbilities::kCommon)
        state.SetNumber(ability.name, ability.value);

    using LuaBinding::Bind;
    using namespace luateamquery;
// The # operator turns the function's identifier into the name scripts call, so renaming a
// function in C++ also renames it for every mission script. The binding object is stored with the
// state, and DeRegister clears it from there.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    // The second argument is the usage text. It is written by hand, so a change to a function's
    // parameters has to be repeated here.
    QV_BIND(EntGroup_IsInVolume, "EntGroup_IsInVolume(group, volume)");
    QV_BIND(EntGroup_Count, "EntGroup_Count(group)");
    QV_BIND(EntGroup_CountByPlayer, "EntGroup_CountByPlayer(group, player)");
    QV_BIND(EntGroup_GetPlayerOwner, "EntGroup_GetPlayerOwner(group)");
    QV_BIND(EntGroup_Empty, "EntGroup_Empty(group)");
    QV_BIND(EntGroup_HealthPercentage, "EntGroup_HealthPercentage(group)");
    QV_BIND(EntGroup_SetSpeed, "EntGroup_SetSpeed(group, multiplier)");
    QV_BIND(EntGroup_GetPosition, "EntGroup_GetPosition(group)");
    QV_BIND(EntGroup_GetCentrePosition, "EntGroup_GetCentrePosition(group)");
    QV_BIND(EntGroup_GetSpeed, "EntGroup_GetSpeed(group)");
    QV_BIND(EntGroup_SetMaxSpeedMultiplier, "EntGroup_SetMaxSpeedMultiplier(group, multiplier)");
    QV_BIND(EntGroup_GetActualSpeed, "EntGroup_GetActualSpeed(group)");
    QV_BIND(EntGroup_FillEntGroupInVolume, "EntGroup_FillEntGroupInVolume(result, candidates, volume)");
    QV_BIND(EntGroup_FillProximityEntGroup, "EntGroup_FillProximityEntGroup(result, candidates, reference, distance)");
    QV_BIND(EntGroup_IsShipNearPoint, "EntGroup_IsShipNearPoint(group, point, radius)");
    QV_BIND(EntGroup_IsDocked, "EntGroup_IsDocked(group)");
    QV_BIND(EntGroup_IsDockedEntGroup, "EntGroup_IsDockedEntGroup(group, carriers)");
    QV_BIND(EntGroup_GroupInGroup, "EntGroup_GroupInGroup(group, other)");
    QV_BIND(EntGroup_GetSquadronsInsideNebula, "EntGroup_GetSquadronsInsideNebula(result, nebula, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideNebula, "EntGroup_AreAnySquadronsInsideNebula(group, nebulae)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideNebula, "EntGroup_AreAnySquadronsOutsideNebula(group, nebulae)");
    QV_BIND(EntGroup_GetSquadronsInsideDustCloud, "EntGroup_GetSquadronsInsideDustCloud(result, cloud, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideDustCloud, "EntGroup_AreAnySquadronsInsideDustCloud(group, clouds)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideDustCloud, "EntGroup_AreAnySquadronsOutsideDustCloud(group, clouds)");
    QV_BIND(FOW_RevealGroup, "FOW_RevealGroup(group, reveal)");
    QV_BIND(EntGroup_IsGateDeployed, "EntGroup_IsGateDeployed(group, other)");
    QV_BIND(EntGroup_Selected, "EntGroup_Selected(group)");
    QV_BIND(EntGroup_HasFiredAtEntGroup, "EntGroup_HasFiredAtEntGroup(shooters, targets, weapon)");
    QV_BIND(EntGroup_PlayerIsInSensorRange, "EntGroup_PlayerIsInSensorRange(group, player)");
    QV_BIND(EntGroup_SalvagedByPlayer, "EntGroup_SalvagedByPlayer(group, player)");
    QV_BIND(EntGroup_GetEntGroupDockedWithGroup, "EntGroup_GetEntGroupDockedWithGroup(group, result)");
    QV_BIND(EntGroup_SubSystemSelected, "EntGroup_SubSystemSelected(group)");
    QV_BIND(EntGroup_AssignedToGroup, "EntGroup_AssignedToGroup(group, number)");
    QV_BIND(EntGroup_GetTactics, "EntGroup_GetTactics(group)");
    QV_BIND(EntGroup_IsGuardingEntGroup, "EntGroup_IsGuardingEntGroup(guards, guarded)");
    QV_BIND(EntGroup_IsDoingAbility, "EntGroup_IsDoingAbility(group, ability)");
    QV_BIND(EntGroup_CanDoAbility, "EntGroup_CanDoAbility(group, ability)");
    QV_BIND(EntGroup_HasUpgrade, "EntGroup_HasUpgrade(group, research)");
    QV_BIND(EntGroup_IsBuilding, "EntGroup_IsBuilding(group, type)");
    QV_BIND(EntGroup_ResearchModuleExistOrSelected, "EntGroup_ResearchModuleExistOrSelected(group)");
    QV_BIND(EntGroup_IsInControlGroup, "EntGroup_IsInControlGroup(number, group)");
    QV_BIND(EntGroup_IsCloaked, "EntGroup_IsCloaked(group)");
    QV_BIND(EntGroup_UnderAttack, "EntGroup_UnderAttack(group)");
    QV_BIND(EntGroup_GetAttackers, "EntGroup_GetAttackers(group, result)");
    QV_BIND(EntGroup_OnScreen, "EntGroup_OnScreen(group)");
    QV_BIND(EntGroup_AreAllInHyperspace, "EntGroup_AreAllInHyperspace(group)");
    QV_BIND(EntGroup_AreAllInRealSpace, "EntGroup_AreAllInRealSpace(group)");
    QV_BIND(EntGroup_GetEntGroupSalvagingGroup, "EntGroup_GetEntGroupSalvagingGroup(group, result)");
    QV_BIND(EntGroup_GetEntGroupCapturingGroup, "EntGroup_GetEntGroupCapturingGroup(group, result)");
    QV_BIND(EntGroup_GetEntGroupRepairingGroup, "EntGroup_GetEntGroupRepairingGroup(group, result)");
    QV_BIND(EntGroup_GetEntGroupBeingCapturedGroup, "EntGroup_GetEntGroupBeingCapturedGroup(group, result)");
    QV_BIND(EntGroup_AreAnyFromTheseAttackFamilies, "EntGroup_AreAnyFromTheseAttackFamilies(group, families)");
    QV_BIND(EntGroup_AreAnyOfTheseTypes, "EntGroup_AreAnyOfTheseTypes(group, types)");
    QV_BIND(EntGroup_InStrikeGroup, "EntGroup_InStrikeGroup(group)");
#undef QV_BIND
    return true;
}

// Clears the binding objects that Register stored for this state. The ability constants are not
// removed here.
void LuaTeamQueryLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
