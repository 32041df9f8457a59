/*
 * Answers mission-script questions about named groups of squadrons and fills groups from the
 * answers. A typical call finds the group by name, walks its squadrons, takes each one's ship
 * through ShipOf and tests it; squadrons without a ship are mostly passed over. Failed lookups are
 * traced and give a neutral result such as 0, false or -1, so a script keeps running. The
 * functions that refill a group first ask Changeable whether they may, and they differ in whether
 * the target is emptied before or after the other names are checked. Register publishes the
 * ability numbers and binds the functions to a Lua state.
 */
#include "Source/Saga/LuaTeamQuery.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/TeamQueryAbilities.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

using GroupLibrary::Changeable;
using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;
using GroupLibrary::ShipOf;

namespace {

constexpr const char* kQueryChannel = "SGQuery";
// Used by the index-range and health fills; the other traces here go to the query channel.
constexpr const char* kActionChannel = "SGAction";
// A name of a nebula or dust-cloud list may have 255 characters at most, counted before the
// spaces are trimmed.
constexpr size_t kLongestName = 255;
// The answer of EntGroup_GetPlayerOwner when no squadron has an owner; as an unsigned number it is
// 4294967295, not -1.
constexpr unsigned int kNoOwner = 0xFFFFFFFFu;

// Scripts may pass nil, and a null pointer must reach neither a std::string constructor nor a %s
// in a trace.
const char* QueryText(const char* s) { return s != nullptr ? s : ""; }

ENTGroup* FindQueryGroup(const char* caller, const char* name) { return GroupLibrary::Find(kQueryChannel, caller, name); }

// This edition's abilities after those both editions have.
const TeamQueryAbilities::Constant kOwnAbilities[] = {
    {"AB_SalCap", AB_SalCap},
    {"AB_Custom", AB_Custom},
    {"AB_Kamikaze", AB_Kamikaze},
};

// A squadron without a ship gives the origin, the same value as a ship that really is there;
// callers that care must sort this out themselves.
vector3 PositionOf(const Squadron* squadron)
{
    const Ship* ship = ShipOf(squadron);
    return ship != nullptr ? ship->getPosition() : vector3::zero;
}

// Saves the square root: callers compare the result with a squared distance. The vector (3, 4, 0)
// gives 25, which is within a distance of 5 because 5 * 5 is 25.
float LengthSquared(const vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Shared by the include and exclude counts; caller is the script function's name, so traces show
// which of them was called.
unsigned int CountInclude(const char* caller, const char* name, const char* filterName, const char* value)
{
    const ENTGroup* group = FindQueryGroup(caller, name);
    if (group == nullptr)
        return 0;
    // The filter name is resolved once, before the loop, and an unknown one ends the count at 0
    // with a trace.
    const SquadronFilterType filter = squadronFilterTypeFromString(filterName);
    if (filter == SFT_Invalid) {
        sagaTracef(kQueryChannel, "%s: bad filter type (%s)", caller, QueryText(filterName));
        return 0;
    }
    unsigned int count = 0;
    // The ship test comes first, so this count can never exceed EntGroup_Count for the same group;
    // EntGroup_CountByFilterExclude relies on that when it subtracts.
    for (Squadron* squadron : group->getSquadrons())
        if (ShipOf(squadron) != nullptr && squadron->passesFilter(filter, QueryText(value), nullptr))
            ++count;
    return count;
}

// Empties the target and adds the squadrons, in order; false (traced) for a player's group.
bool Refill(const char* caller, const char* channel, ENTGroup& target, const std::vector<Squadron*>& squadrons)
{
    // Asked before the clear, so a group that may not be changed keeps its members.
    if (!Changeable(channel, caller, target))
        return false;
    // The squadrons arrive in a vector apart from the target's own list, because that list is gone
    // before the first one is added.
    target.getSquadrons().clear();
    for (Squadron* squadron : squadrons)
        target.addSquadronToENTGroup(squadron);
    return true;
}

// The groups a comma-separated list names, in the list's order; unknown names are traced, empty
// pieces passed over, an over-long one reported and skipped.
template <class Manager>
auto NamedGroups(const Manager& manager, const char* list, const char* caller)
{
    // The element type is whatever pointer the manager's findGroup returns, so one template serves
    // nebulae and dust clouds alike.
    std::vector<decltype(manager.findGroup(""))> found;
    const std::string text = QueryText(list);
    size_t start = 0;
    // The bound is inclusive so that the piece after a trailing comma is still visited. For "a,"
    // the pieces are "a" and an empty one, after which start is 3, past the size of 2, and the
    // loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        // Moved past the comma before any continue below; otherwise a skipped piece would be read
        // again without end.
        start = end + 1;
        if (piece.empty())
            continue;
        if (piece.size() > kLongestName) {
            dbFatalfAux("Name of the dustcloud/nebula cannot exceed 254 characters!!");
            continue;
        }
        // A piece made of spaces alone has no first character to find and is dropped without a
        // trace.
        const size_t first = piece.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // Only the outer spaces go: in "  neb 1 " the first other character is at 2 and the last
        // at 6, so 5 characters are kept, "neb 1".
        piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        if (auto* group = manager.findGroup(piece.c_str()))
            found.push_back(group);
        else
            sagaTracef(kQueryChannel, "%s: could not find dustcloud/nebula (%s)", caller, piece.c_str());
    }
    return found;
}

// True as soon as one named cloud holds any squadron of the group. A list without a known name
// leaves nothing to loop over and gives false.
template <class Manager>
bool AnyInside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = FindQueryGroup(caller, groupName);
    if (group == nullptr)
        return false;
    for (const NebulaGroupBase* cloud : NamedGroups(manager, list, caller))
        if (cloud->areAnySquadronsInside(*group))
            return true;
    return false;
}

// True when at least one squadron is in none of the named clouds. It works by elimination, so a
// list without a known name removes nothing and any non-empty group gives true.
template <class Manager>
bool AnyOutside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = FindQueryGroup(caller, groupName);
    if (group == nullptr)
        return false;
    const auto clouds = NamedGroups(manager, list, caller);
    // A working list, so that the removals below do not touch the group's own members.
    SquadronList left(SquadronList::SL_Transient);
    for (Squadron* squadron : group->getSquadrons())
        left.push_back_no_find(squadron);
    // Each cloud strikes out its own squadrons from what the earlier ones left. With A in the
    // first cloud, B in the second and C in neither, only C remains and the answer is true.
    for (const NebulaGroupBase* cloud : clouds)
        cloud->removeSquadronsInside(left);
    return !left.empty();
}

template <class Cloud>
void Inside(const Cloud* cloud, const char* caller, const char* target, int player)
{
    ENTGroup* group = FindQueryGroup(caller, target);
    // The cloud is handed the group itself and not a copy, so permission is asked first.
    if (group == nullptr || !Changeable(kQueryChannel, caller, *group))
        return;
    // The cast turns a negative player into a large unsigned number: -1 arrives as 4294967295.
    cloud->getSquadronsInside(*group, static_cast<uint32_t>(player));
}

// The test is a plain function pointer, so callers can pass only lambdas that capture nothing;
// value carries the ability number through to it. An empty or unknown group gives false.
bool AnyShip(const char* caller, const char* name, bool (*test)(const Ship&, int), int value)
{
    const ENTGroup* group = FindQueryGroup(caller, name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron); ship != nullptr && test(*ship, value))
            return true;
    return false;
}

}  // namespace

namespace luateamquery {

// ---- Counts, membership, identity, abilities ----

bool EntGroup_Exists(const char* name) { return GroupLibrary::FindQuiet(name) != nullptr; }

// An unknown group counts as empty and is not traced. Squadrons are counted here whether or not
// they have a ship, so a group can be not empty while EntGroup_Count says 0.
bool EntGroup_Empty(const char* name)
{
    const ENTGroup* group = GroupLibrary::FindQuiet(name);
    return group == nullptr || group->getSquadrons().empty();
}

// Counts squadrons that have a ship, one for each squadron. The lookup is the quiet one, so
// scripts can ask about a group that may not exist.
unsigned int EntGroup_Count(const char* name)
{
    const ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr)
        return 0;
    unsigned int count = 0;
    for (Squadron* squadron : group->getSquadrons())
        count += ShipOf(squadron) != nullptr ? 1 : 0;
    return count;
}

unsigned int EntGroup_CountByPlayer(const char* name, int player)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_CountByPlayer", name);
    if (group == nullptr)
        return 0;
    unsigned int count = 0;
    // The conditional operator binds last, so the whole test before the question mark decides
    // between 1 and 0.
    for (Squadron* squadron : group->getSquadrons())
        count += ShipOf(squadron) != nullptr && OwnerIndex(squadron) == player ? 1 : 0;
    return count;
}

unsigned int EntGroup_CountByScriptFlag(const char* name, unsigned int mask)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_CountByScriptFlag", name);
    if (group == nullptr)
        return 0;
    unsigned int count = 0;
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron); ship != nullptr && ship->isScriptFlagSet(mask))
            ++count;
    return count;
}

unsigned int EntGroup_CountByFilterInclude(const char* name, const char* filter, const char* value)
{
    return CountInclude("EntGroup_CountByFilterInclude", name, filter, value);
}

// The squadrons with a ship, less those that pass the filter: 5 with a ship and 2 passing give 3.
// An unknown filter makes the second count 0, so the result is then the full count.
unsigned int EntGroup_CountByFilterExclude(const char* name, const char* filter, const char* value)
{
    // Stops here for an unknown group, which is therefore traced once and not again by
    // CountInclude.
    if (GroupLibrary::Find(kQueryChannel, "EntGroup_CountByFilterExclude", name) == nullptr)
        return 0;
    return EntGroup_Count(name) - CountInclude("EntGroup_CountByFilterExclude", name, filter, value);
}

unsigned int EntGroup_GetPlayerOwner(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetPlayerOwner", name);
    if (group == nullptr)
        return 0;
    // The first squadron with an owner speaks for the whole group, even when later ones belong to
    // other players. An unknown group gives 0 instead of the no-owner value.
    for (Squadron* squadron : group->getSquadrons())
        if (squadron->getPlayerOwner() != nullptr)
            return static_cast<unsigned int>(OwnerIndex(squadron));
    return kNoOwner;
}

// One shared squadron is enough: b need not lie wholly within a. If either group is empty the
// answer is false.
bool EntGroup_GroupInGroup(const char* aName, const char* bName)
{
    const ENTGroup* a = FindQueryGroup("EntGroup_GroupInGroup", aName);
    if (a == nullptr)
        return false;
    const ENTGroup* b = FindQueryGroup("EntGroup_GroupInGroup", bName);
    if (b == nullptr)
        return false;
    for (Squadron* squadron : b->getSquadrons())
        if (a->findSquadron(squadron))
            return true;
    return false;
}

// True when all squadrons are in one and the same strike group. An empty group has nothing to
// contradict that and gives true.
bool EntGroup_InStrikeGroup(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_InStrikeGroup", name);
    if (group == nullptr)
        return false;
    const StrikeGroup* shared = nullptr;
    for (Squadron* squadron : group->getSquadrons()) {
        // The first squadron sets shared and the later ones must match it; one without a strike
        // group fails the test wherever it stands in the list.
        if (squadron->m_strikeGroup == nullptr || (shared != nullptr && squadron->m_strikeGroup != shared))
            return false;
        shared = squadron->m_strikeGroup;
    }
    return true;
}

// Looks at the first squadron alone, so in a mixed group the order of members decides the answer.
const char* EntGroup_GetShipType(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetShipType", name);
    if (group == nullptr)
        return "";
    if (group->getSquadrons().empty()) {
        sagaTracef(kQueryChannel, "EntGroup_GetShipType: nothing in entgroup (%s)", QueryText(name));
        return "";
    }
    // The binding copies the text into Lua before anything else runs.
    return GroupLibrary::TypeName(group->getSquadrons()[0]);
}

// Compares type ids taken from the squadrons themselves, with no ship needed. A repeated name in
// the list costs an extra comparison and changes nothing.
bool EntGroup_AreAnyOfTheseTypes(const char* name, const char* types)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_AreAnyOfTheseTypes", name);
    if (group == nullptr)
        return false;
    const std::vector<uint32_t>& ids = GroupLibrary::TypeListIds(types);
    for (Squadron* squadron : group->getSquadrons()) {
        const uint32_t id = squadron->getShipTypeId();
        for (uint32_t wanted : ids)
            if (wanted == id)
                return true;
    }
    return false;
}

// Turns the listed family names into a bit mask once, then tests each ship's family against it
// with a single AND.
bool EntGroup_AreAnyFromTheseAttackFamilies(const char* name, const char* families)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_AreAnyFromTheseAttackFamilies", name);
    if (group == nullptr)
        return false;
    const FamilyList& attack = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    uint32_t mask = 0;
    for (const std::string& piece : GroupLibrary::ListPieces(families)) {
        // Unknown family names are passed over without a trace and add no bit.
        if (!attack.DoesExist(piece, false))
            continue;
        const int index = attack.GetFamilyIndex(piece, false, false);
        // The mask has 32 bits: families beyond them add nothing.
        if (index >= 0 && index <= 31)
            mask |= 1u << index;
    }
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr || ship->getStatic() == nullptr)
            continue;
        const int32_t family = ship->getStatic()->GetAttackFamilyIndex();
        // The range is tested before the shift, since shifting a 32-bit value by a negative amount
        // or by 32 and more is undefined.
        if (family >= 0 && family <= 31 && (mask & (1u << family)) != 0)
            return true;
    }
    return false;
}

// Three answers: 1 when some ship has the subsystem, 0 when none has, and -1 when the group is
// unknown or empty. A script that tests only for non-zero would take -1 for a yes.
int EntGroup_HasSubsystem(const char* name, const char* subsystem)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_HasSubsystem", name);
    if (group == nullptr || group->getSquadrons().empty())
        return -1;
    // Subsystem types are known by the name-hash of their upper-cased name: letter case does not count.
    const uint32_t id = Qv2Identify::GetEntStaticId(QueryText(subsystem));
    for (Squadron* squadron : group->getSquadrons()) {
        const Ship* ship = ShipOf(squadron);
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems())
            if (part->getStaticInfoId() == id)
                return 1;
    }
    return 0;
}

bool EntGroup_HasUpgrade(const char* name, const char* research)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_HasUpgrade", name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons()) {
        // Made afresh for each squadron, so one squadron's upgrades are not searched again with
        // the next one's.
        std::list<ResearchData*> upgrades;
        squadron->getListOfAllUpgrades(upgrades);
        for (const ResearchData* item : upgrades)
            if (item != nullptr && GroupLibrary::SameText(item->m_Name.c_str(), QueryText(research)))
                return true;
    }
    return false;
}

float EntGroup_GetStaticF(const char* type, const char* member)
{
    // The cast gives null both when no such static is found and when what is found is not a
    // ship's, so one test covers the two cases.
    const auto* ship = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, QueryText(type), false));
    if (ship == nullptr) {
        sagaTracef(kQueryChannel, "EntGroup_GetStaticF: no ship type (%s)", QueryText(type));
        return 0.0f;
    }
    // Member names are compared exactly, letter case included: "buildcost" falls through to the
    // trace and gives 0.
    const std::string wanted = QueryText(member);
    // The members a script may read, all integers.
    if (wanted == "buildCost")
        return static_cast<float>(ship->buildCost);
    if (wanted == "buildTime")
        return static_cast<float>(ship->buildTime);
    if (wanted == "buildBatch")
        return static_cast<float>(ship->buildBatch);
    sagaTracef(kQueryChannel, "EntGroup_GetStaticF: member %s::%s not found", QueryText(type), wanted.c_str());
    return 0.0f;
}

// Every squadron must be sleeping and owned by the player; a single exception makes it false. An
// empty group is turned away first, since the loop alone would call it true.
bool EntGroup_SalvagedByPlayer(const char* name, int player)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_SalvagedByPlayer", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    // The owner is tested for null before OwnerIndex is compared, so an unowned squadron fails
    // whatever index the script passes.
    for (Squadron* squadron : group->getSquadrons())
        if (!squadron->m_sleeping || squadron->getPlayerOwner() == nullptr || OwnerIndex(squadron) != player)
            return false;
    return true;
}

// The ability numbers are those that Register publishes under their AB_ names. One ship doing the
// ability is enough.
bool EntGroup_IsDoingAbility(const char* name, int ability)
{
    return AnyShip("EntGroup_IsDoingAbility", name,
                   [](const Ship& ship, int value) { return ship.isCurrentAbility(value); }, ability);
}

bool EntGroup_CanDoAbility(const char* name, int ability)
{
    return AnyShip("EntGroup_CanDoAbility", name,
                   [](const Ship& ship, int value) { return ship.isCurrentlyAble(value); }, ability);
}

// ---- Positions, speeds, volumes ----

vector3 EntGroup_GetPosition(const char* name)
{
    // The position of the first squadron's ship, not a middle of the group. The origin comes back
    // for an unknown or empty group and for a first squadron without a ship.
    const ENTGroup* group = FindQueryGroup("EntGroup_GetPosition", name);
    if (group == nullptr || group->getSquadrons().empty())
        return vector3::zero;
    return PositionOf(group->getSquadrons()[0]);
}

vector3 EntGroup_GetCentrePosition(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetCentrePosition", name);
    if (group == nullptr)
        return vector3::zero;
    // One entry for each squadron; PositionOf puts the origin in for those without a ship, and the
    // mean below leaves those entries out.
    std::vector<vector3> positions;
    for (Squadron* squadron : group->getSquadrons())
        positions.push_back(PositionOf(squadron));
    // Squadrons without a ship, and ships at the origin, say nothing of where the group is.
    return GroupLibrary::MeanAwayFromOrigin(positions);
}

matrix3 EntGroup_GetCoordSys(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetCoordSys", name);
    // Unknown group, empty group and first squadron without a ship all end as a null ship, so the
    // single test below returns the identity for the three of them.
    const Ship* ship = group != nullptr && !group->getSquadrons().empty() ? ShipOf(group->getSquadrons()[0]) : nullptr;
    return ship != nullptr ? ship->getCoordSys() : matrix3::ident;
}

// The multiplier set on the first squadron, not a speed in space. Negative multipliers are refused
// by EntGroup_SetSpeed, so -1 stands apart as the answer for no group or no members.
float EntGroup_GetSpeed(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetSpeed", name);
    if (group == nullptr || group->getSquadrons().empty())
        return -1.0f;
    return group->getSquadrons()[0]->getSpeedMultiplier();
}

float EntGroup_GetActualSpeed(const char* name)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_GetActualSpeed", name);
    const Ship* ship = group != nullptr && !group->getSquadrons().empty() ? ShipOf(group->getSquadrons()[0]) : nullptr;
    // The value is the squared length of the velocity: a ship moving at 30 units gives 900.
    // Scripts must compare it with squared speeds; -1 cannot be a real result, as a sum of squares
    // is never negative.
    return ship != nullptr ? LengthSquared(ship->getVelocity()) : -1.0f;
}

void EntGroup_SetSpeed(const char* name, float multiplier)
{
    ENTGroup* group = FindQueryGroup("EntGroup_SetSpeed", name);
    if (group == nullptr)
        return;
    // Zero is accepted. The test comes before the loop, so a refused value changes none of the
    // squadrons.
    if (multiplier < 0.0f) {
        sagaTracef(kQueryChannel, "EntGroup_SetSpeed: bad speed (%f), should be >= 0", multiplier);
        return;
    }
    for (Squadron* squadron : Members(*group))
        squadron->setSpeedMultiplier(multiplier);
}

// Follows the same checks as EntGroup_SetSpeed but sets the squadrons' maximum, leaving the
// multiplier itself to that function.
void EntGroup_SetMaxSpeedMultiplier(const char* name, float multiplier)
{
    ENTGroup* group = FindQueryGroup("EntGroup_SetMaxSpeedMultiplier", name);
    if (group == nullptr)
        return;
    if (multiplier < 0.0f) {
        sagaTracef(kQueryChannel, "EntGroup_SetMaxSpeedMultiplier: bad speed (%f), should be >= 0", multiplier);
        return;
    }
    for (Squadron* squadron : Members(*group))
        squadron->setMaxSpeedMultiplier(multiplier);
}

// True when one ship's position is inside; the ship's size plays no part. The volume is looked up
// before the group, so when both names are wrong only the volume is traced.
bool EntGroup_IsInVolume(const char* name, const char* volumeName)
{
    const Volume* volume = GameQuery::FindVolumeByName(QueryText(volumeName), QV2_VT_Any);
    // A point holds nothing a ship could be in.
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point) {
        sagaTracef(kQueryChannel, "EntGroup_IsInVolume: could not find volume (%s)", QueryText(volumeName));
        return false;
    }
    const ENTGroup* group = FindQueryGroup("EntGroup_IsInVolume", name);
    if (group == nullptr)
        return false;
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron); ship != nullptr && volume->Inside(ship->getPosition()))
            return true;
    return false;
}

// Accepts volumes of any type, points included, because only the volume's position is used and its
// shape is not.
bool EntGroup_IsShipNearPoint(const char* name, const char* volumeName, float radius)
{
    const Volume* volume = GameQuery::FindVolumeByName(QueryText(volumeName), QV2_VT_Any);
    if (volume == nullptr) {
        sagaTracef(kQueryChannel, "EntGroup_IsShipNearPoint: could not find volume (%s)", QueryText(volumeName));
        return false;
    }
    const ENTGroup* group = FindQueryGroup("EntGroup_IsShipNearPoint", name);
    if (group == nullptr)
        return false;
    // The sphere of that radius round the volume's position, its surface inside (no object is made:
    // the ids every peer hands out stay as they were).
    const vector3 centre = volume->getPosition();
    for (Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = ShipOf(squadron); ship != nullptr && LengthSquared(ship->getPosition() - centre) <= radius * radius)
            return true;
    return false;
}

// The result tells whether the target ended with any members, so false covers both a failure and a
// search that found nothing.
bool EntGroup_FillEntGroupInVolume(const char* targetName, const char* sourceName, const char* volumeName)
{
    ENTGroup* target = FindQueryGroup("EntGroup_FillEntGroupInVolume", targetName);
    // Refilled with nothing, so the target is emptied before the volume and the source are looked
    // up: a wrong name for either leaves it empty.
    if (target == nullptr || !Refill("EntGroup_FillEntGroupInVolume", kQueryChannel, *target, {}))
        return false;
    const Volume* volume = GameQuery::FindVolumeByName(QueryText(volumeName), QV2_VT_Any);
    if (volume == nullptr || volume->getVolumeType() == QV2_VT_Point) {
        sagaTracef(kQueryChannel, "EntGroup_FillEntGroupInVolume: could not find volume (%s)", QueryText(volumeName));
        return false;
    }
    const ENTGroup* source = FindQueryGroup("EntGroup_FillEntGroupInVolume", sourceName);
    if (source == nullptr)
        return false;
    std::vector<Squadron*> inside;
    for (Squadron* squadron : source->getSquadrons())
        if (const Ship* ship = ShipOf(squadron); ship != nullptr && volume->Inside(ship->getPosition()))
            inside.push_back(squadron);
    for (Squadron* squadron : inside)
        target->addSquadronToENTGroup(squadron);
    return !target->getSquadrons().empty();
}

// Fills the target with the source's squadrons whose ship is within distance of the point, the
// limit itself included. Unlike the volume fill, it checks every name first, so a wrong one leaves
// the target's members alone.
bool EntGroup_FillProximityPoint(const char* targetName, const char* sourceName, vector3 point, float distance)
{
    // Needed because the comparison below uses the square, in which -5 would act just like 5.
    if (distance < 0.0f) {
        sagaTracef(kQueryChannel, "EntGroup_FillProximityPoint: bad distance value %f, should be >= 0", distance);
        return false;
    }
    ENTGroup* target = FindQueryGroup("EntGroup_FillProximityPoint", targetName);
    if (target == nullptr)
        return false;
    const ENTGroup* source = FindQueryGroup("EntGroup_FillProximityPoint", sourceName);
    if (source == nullptr)
        return false;
    // Collected before the target is emptied, so a group can be filtered in place.
    std::vector<Squadron*> near;
    for (Squadron* squadron : source->getSquadrons())
        if (const Ship* ship = ShipOf(squadron);
            ship != nullptr && LengthSquared(ship->getPosition() - point) <= distance * distance)
            near.push_back(squadron);
    if (!Refill("EntGroup_FillProximityPoint", kQueryChannel, *target, near))
        return false;
    return !target->getSquadrons().empty();
}

// Resolves the centre group to a point and leaves the rest to EntGroup_FillProximityPoint, whose
// traces therefore carry that function's name. An unknown centre ends the call before the target
// is touched.
bool EntGroup_FillProximityEntGroup(const char* targetName, const char* sourceName, const char* centreName,
                                    float distance)
{
    const ENTGroup* centre = FindQueryGroup("EntGroup_FillProximityEntGroup", centreName);
    if (centre == nullptr)
        return false;
    return EntGroup_FillProximityPoint(targetName, sourceName, centre->getPosition(), distance);
}

// Puts up to count squadrons of the source, from the zero-based index first, into the target. The
// return value is the number of source squadrons that have a ship, not the number added.
unsigned int EntGroup_FillShipsByIndexRange(const char* targetName, const char* sourceName, int first, int count)
{
    ENTGroup* target = GroupLibrary::Find(kActionChannel, "EntGroup_FillShipsByIndexRange", targetName);
    if (target == nullptr || !Changeable(kActionChannel, "EntGroup_FillShipsByIndexRange", *target))
        return 0;
    // Emptied before the source is looked up, so a wrong source name or a first index out of range
    // leaves the target empty.
    target->getSquadrons().clear();
    const ENTGroup* source = GroupLibrary::Find(kActionChannel, "EntGroup_FillShipsByIndexRange", sourceName);
    if (source == nullptr)
        return 0;
    const std::vector<Squadron*> members = Members(*source);
    // The negative case is tested before the cast to size_t, which would turn it into a huge
    // number. An empty source fails the second half for any first index.
    if (first < 0 || members.size() <= static_cast<size_t>(first))
        return 0;
    // Summed in 64 bits, so a very large count meaning "all the rest" cannot overflow. With 4
    // members, first 2 and count 3, end is 5 and the loop stops after indices 2 and 3; a count of
    // 0 or less adds none.
    const int64_t end = static_cast<int64_t>(first) + count;
    for (int64_t i = first; i < end && i < static_cast<int64_t>(members.size()); ++i)
        target->addSquadronToENTGroup(members[static_cast<size_t>(i)]);
    unsigned int ships = 0;
    for (Squadron* squadron : source->getSquadrons())
        ships += ShipOf(squadron) != nullptr ? 1 : 0;
    return ships;
}

// Compares total health with total maximum for each squadron. With a fraction of 0.5, a squadron
// at 40 of 100 is taken, while one at exactly 50 of 100 is not.
void EntGroup_FillEntGroupByHealthBelow(const char* targetName, const char* sourceName, float fraction)
{
    ENTGroup* target = GroupLibrary::Find(kActionChannel, "EntGroup_FillEntGroupByHealthBelow", targetName);
    if (target == nullptr || !Changeable(kActionChannel, "EntGroup_FillEntGroupByHealthBelow", *target))
        return;
    // Happens before the source lookup, so an unknown source leaves the target empty.
    target->getSquadrons().clear();
    const ENTGroup* source = GroupLibrary::Find(kActionChannel, "EntGroup_FillEntGroupByHealthBelow", sourceName);
    if (source == nullptr)
        return;
    for (Squadron* squadron : Members(*source)) {
        const float health = squadron->getTotalHealth(false);
        const float maximum = squadron->getTotalMaxHealth(false);
        // No ship: 0 / 0, which no comparison passes.
        if (maximum > 0.0f && fraction > health / maximum)
            target->addSquadronToENTGroup(squadron);
    }
}

bool EntGroup_PlayerIsInSensorRange(const char* name, int player)
{
    const ENTGroup* group = FindQueryGroup("EntGroup_PlayerIsInSensorRange", name);
    if (group == nullptr || group->getSquadrons().empty())
        return false;
    const Player* watcher = universe->getPlayer(player);
    if (watcher == nullptr || player < 0)
        return false;
    // Each of the player's awake squadrons that has a ship serves as a viewpoint, and the first
    // pair in range ends the search. Sleeping squadrons see nothing.
    for (Squadron* own : watcher->m_ownedSquadrons) {
        const Ship* eye = ShipOf(own);
        if (eye == nullptr || own->m_sleeping)
            continue;
        const vector3 q = eye->getPosition();
        const float range = eye->getPrimarySensorsRange();
        // Strictly less than the range: with a range of 100, a ship at 99 is seen and one at
        // exactly 100 is not. Squaring both sides avoids a square root for each pair.
        for (Squadron* squadron : group->getSquadrons())
            if (const Ship* ship = ShipOf(squadron); ship != nullptr && range * range > LengthSquared(ship->getPosition() - q))
                return true;
    }
    return false;
}

// ---- Nebulae and dust clouds ----

void EntGroup_GetSquadronsInsideNebula(const char* target, const char* nebula, int player)
{
    // The cloud is found before the group, so an unknown name leaves the target untouched. This
    // function takes one nebula name, not a comma-separated list.
    const NebulaGroup* cloud = NebulaGroupManager::instance()->findGroup(QueryText(nebula));
    if (cloud == nullptr) {
        sagaTracef(kQueryChannel, "EntGroup_GetSquadronsInsideNebula: could not find nebula (%s)", QueryText(nebula));
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideNebula", target, player);
}

void EntGroup_GetSquadronsInsideDustCloud(const char* target, const char* cloudName, int player)
{
    // Works as the nebula form does, with the dust clouds' own manager.
    const DustCloudGroup* cloud = DustCloudGroupManager::instance()->findGroup(QueryText(cloudName));
    if (cloud == nullptr) {
        sagaTracef(kQueryChannel, "EntGroup_GetSquadronsInsideDustCloud: could not find DustCloud (%s)", QueryText(cloudName));
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideDustCloud", target, player);
}

bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list)
{
    // The list may hold several names separated by commas, and so may those of the three functions
    // that follow.
    return AnyInside(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsInsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list)
{
    // Outside means outside all the listed nebulae together, not outside one of them.
    return AnyOutside(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list)
{
    return AnyInside(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsInsideDustCloud", group, list);
}

bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list)
{
    return AnyOutside(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideDustCloud", group, list);
}

}  // namespace luateamquery

// Must have run on a Lua state before its scripts can use these functions or the AB_ names.
bool LuaTeamQueryLib::Register(LuaConfig& state)
{
    // Sets the ability numbers as named values, so scripts can write AB_Custom instead of a number
    // when they call EntGroup_IsDoingAbility.
    for (const TeamQueryAbilities::Constant& constant : TeamQueryAbilities::kCommon)
        state.SetNumber(constant.name, constant.value);
    for (const TeamQueryAbilities::Constant& constant : kOwnAbilities)
        state.SetNumber(constant.name, constant.value);
    using LuaBinding::Bind;
    using namespace luateamquery;
// The Lua name is the C++ name through #fn, so a rename here breaks the scripts that use the old
// one. The usage text is a separate string and has to be kept in step with the parameters by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(EntGroup_Exists, "EntGroup_Exists(group)");
    QV_BIND(EntGroup_Empty, "EntGroup_Empty(group)");
    QV_BIND(EntGroup_Count, "EntGroup_Count(group)");
    QV_BIND(EntGroup_CountByPlayer, "EntGroup_CountByPlayer(group, player)");
    QV_BIND(EntGroup_CountByScriptFlag, "EntGroup_CountByScriptFlag(group, mask)");
    QV_BIND(EntGroup_CountByFilterInclude, "EntGroup_CountByFilterInclude(group, filter, value)");
    QV_BIND(EntGroup_CountByFilterExclude, "EntGroup_CountByFilterExclude(group, filter, value)");
    QV_BIND(EntGroup_GetPlayerOwner, "EntGroup_GetPlayerOwner(group)");
    QV_BIND(EntGroup_GroupInGroup, "EntGroup_GroupInGroup(a, b)");
    QV_BIND(EntGroup_InStrikeGroup, "EntGroup_InStrikeGroup(group)");
    QV_BIND(EntGroup_GetShipType, "EntGroup_GetShipType(group)");
    QV_BIND(EntGroup_AreAnyOfTheseTypes, "EntGroup_AreAnyOfTheseTypes(group, types)");
    QV_BIND(EntGroup_AreAnyFromTheseAttackFamilies, "EntGroup_AreAnyFromTheseAttackFamilies(group, families)");
    QV_BIND(EntGroup_HasSubsystem, "EntGroup_HasSubsystem(group, subsystem)");
    QV_BIND(EntGroup_HasUpgrade, "EntGroup_HasUpgrade(group, research)");
    QV_BIND(EntGroup_GetStaticF, "EntGroup_GetStaticF(type, member)");
    QV_BIND(EntGroup_SalvagedByPlayer, "EntGroup_SalvagedByPlayer(group, player)");
    QV_BIND(EntGroup_IsDoingAbility, "EntGroup_IsDoingAbility(group, ability)");
    QV_BIND(EntGroup_CanDoAbility, "EntGroup_CanDoAbility(group, ability)");

    QV_BIND(EntGroup_GetPosition, "EntGroup_GetPosition(group)");
    QV_BIND(EntGroup_GetCentrePosition, "EntGroup_GetCentrePosition(group)");
    QV_BIND(EntGroup_GetCoordSys, "EntGroup_GetCoordSys(group)");
    QV_BIND(EntGroup_GetSpeed, "EntGroup_GetSpeed(group)");
    QV_BIND(EntGroup_GetActualSpeed, "EntGroup_GetActualSpeed(group)");
    QV_BIND(EntGroup_SetSpeed, "EntGroup_SetSpeed(group, multiplier)");
    QV_BIND(EntGroup_SetMaxSpeedMultiplier, "EntGroup_SetMaxSpeedMultiplier(group, multiplier)");
    QV_BIND(EntGroup_IsInVolume, "EntGroup_IsInVolume(group, volume)");
    QV_BIND(EntGroup_IsShipNearPoint, "EntGroup_IsShipNearPoint(group, volume, radius)");
    QV_BIND(EntGroup_FillEntGroupInVolume, "EntGroup_FillEntGroupInVolume(target, source, volume)");
    QV_BIND(EntGroup_FillProximityPoint, "EntGroup_FillProximityPoint(target, source, {x, y, z}, distance)");
    QV_BIND(EntGroup_FillProximityEntGroup, "EntGroup_FillProximityEntGroup(target, source, centre, distance)");
    QV_BIND(EntGroup_FillShipsByIndexRange, "EntGroup_FillShipsByIndexRange(target, source, first, count)");
    QV_BIND(EntGroup_FillEntGroupByHealthBelow, "EntGroup_FillEntGroupByHealthBelow(target, source, fraction)");
    QV_BIND(EntGroup_PlayerIsInSensorRange, "EntGroup_PlayerIsInSensorRange(group, player)");

    QV_BIND(EntGroup_GetSquadronsInsideNebula, "EntGroup_GetSquadronsInsideNebula(target, nebula, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideNebula, "EntGroup_AreAnySquadronsInsideNebula(group, nebulae)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideNebula, "EntGroup_AreAnySquadronsOutsideNebula(group, nebulae)");
    QV_BIND(EntGroup_GetSquadronsInsideDustCloud, "EntGroup_GetSquadronsInsideDustCloud(target, cloud, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideDustCloud, "EntGroup_AreAnySquadronsInsideDustCloud(group, clouds)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideDustCloud, "EntGroup_AreAnySquadronsOutsideDustCloud(group, clouds)");

    QV_BIND(EntGroup_HealthPercentage, "EntGroup_HealthPercentage(group)");
    QV_BIND(EntGroup_CurrentHealthTotal, "EntGroup_CurrentHealthTotal(group)");
    QV_BIND(EntGroup_MaxHealthTotal, "EntGroup_MaxHealthTotal(group)");
    QV_BIND(EntGroup_MinimumHealth, "EntGroup_MinimumHealth(group)");
    QV_BIND(EntGroup_UnderAttack, "EntGroup_UnderAttack(group)");
    QV_BIND(EntGroup_GetAttackers, "EntGroup_GetAttackers(group, output)");
    QV_BIND(EntGroup_HasFiredAtEntGroup, "EntGroup_HasFiredAtEntGroup(attackers, targets, weapon)");
    QV_BIND(EntGroup_IsCloaked, "EntGroup_IsCloaked(group)");
    QV_BIND(EntGroup_IsDocked, "EntGroup_IsDocked(group)");
    QV_BIND(EntGroup_IsDockedCompletely, "EntGroup_IsDockedCompletely(group)");
    QV_BIND(EntGroup_IsDockedEntGroup, "EntGroup_IsDockedEntGroup(group, carriers)");
    QV_BIND(EntGroup_GetEntGroupDockedWithGroup, "EntGroup_GetEntGroupDockedWithGroup(carriers, output)");
    QV_BIND(EntGroup_IsGateDeployed, "EntGroup_IsGateDeployed(a, b)");
    QV_BIND(EntGroup_AreAllInHyperspace, "EntGroup_AreAllInHyperspace(group)");
    QV_BIND(EntGroup_AreAllInRealSpace, "EntGroup_AreAllInRealSpace(group)");
    QV_BIND(EntGroup_GetROE, "EntGroup_GetROE(group)");
    QV_BIND(EntGroup_GetStance, "EntGroup_GetStance(group)");
    // Takes the output group first, whereas EntGroup_GetAttackers and the other lines with an
    // output name it last.
    QV_BIND(EntGroup_GetCommandTargets, "EntGroup_GetCommandTargets(output, source, commandType)");
    QV_BIND(EntGroup_IsGuardingEntGroup, "EntGroup_IsGuardingEntGroup(guards, guarded)");
    QV_BIND(EntGroup_IsBuilding, "EntGroup_IsBuilding(group, type)");
    QV_BIND(EntGroup_GetNextPathPoint, "EntGroup_GetNextPathPoint(group)");
    QV_BIND(EntGroup_IsReturningHarvest, "EntGroup_IsReturningHarvest(group)");
    QV_BIND(EntGroup_IsReturningSalvage, "EntGroup_IsReturningSalvage(group)");
    QV_BIND(EntGroup_GetTechHarvestedAmount, "EntGroup_GetTechHarvestedAmount(group)");
    QV_BIND(EntGroup_GetEntGroupSalvagingGroup, "EntGroup_GetEntGroupSalvagingGroup(group, output)");
    QV_BIND(EntGroup_GetEntGroupCapturingGroup, "EntGroup_GetEntGroupCapturingGroup(group, output)");
    QV_BIND(EntGroup_GetEntGroupRepairingGroup, "EntGroup_GetEntGroupRepairingGroup(group, output)");
    QV_BIND(EntGroup_GetEntGroupBeingCapturedGroup, "EntGroup_GetEntGroupBeingCapturedGroup(group, output)");
    QV_BIND(EntGroup_Selected, "EntGroup_Selected(group)");
    QV_BIND(EntGroup_SubSystemSelected, "EntGroup_SubSystemSelected(group)");
    QV_BIND(EntGroup_ResearchModuleExistOrSelected, "EntGroup_ResearchModuleExistOrSelected(group)");
    QV_BIND(EntGroup_AssignedToGroup, "EntGroup_AssignedToGroup(group, number)");
    // Takes the number first and the group second, the reverse of EntGroup_AssignedToGroup above.
    QV_BIND(EntGroup_IsInControlGroup, "EntGroup_IsInControlGroup(number, group)");
    QV_BIND(EntGroup_OnScreen, "EntGroup_OnScreen(group)");
    QV_BIND(EntGroup_HasBeenRendered, "EntGroup_HasBeenRendered(group, distance)");
    QV_BIND(EntGroup_ResetRenderedFlags, "EntGroup_ResetRenderedFlags(group)");
    QV_BIND(FOW_RevealGroup, "FOW_RevealGroup(group, flag)");
#undef QV_BIND
    return true;
}

// The counterpart of the StoreLuaBindingObj calls in Register, made for the same state; there is
// no separate step here for the ability numbers.
void LuaTeamQueryLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
