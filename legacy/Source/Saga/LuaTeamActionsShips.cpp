// The group action library's contents functions (creating and emptying groups, adding one to
// another, the union, intersection and difference of two groups, fills by ship type and family,
// removal by type, the owner and the switch-owner flag) and the state of a group's ships: health,
// hardpoints, invulnerability, visibility, selectability, world bounds, capture, tactics,
// launching, weapons, abilities, passive actions, build speed, deployment and weapon-fire watches;
// the looks and the local selection, which reach the view through its hooks (nothing without a
// view).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Saga/TeamColourHooks.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"

namespace luateamactions {

using namespace TeamActions;
using GroupLibrary::Members;
using GroupLibrary::SameText;

namespace {

// The squadrons of `first` that `second` holds (or does not), in first's order.
std::vector<Squadron*> SquadronsOfFirst(const ENTGroup& first, const ENTGroup& second, bool held)
{
    std::vector<Squadron*> out;
    // With A, B, C in the first group and B, C in the second, held gives B, C and its opposite
    // gives A. The result is a separate vector, so the caller may change either group afterwards.
    for (Squadron* squadron : first.getSquadrons())
        if (second.findSquadron(squadron) == held)
            out.push_back(squadron);
    return out;
}

void Refill(ENTGroup& target, const std::vector<Squadron*>& squadrons)
{
    // The list is emptied before it is filled again, so the squadrons must be handed over in a
    // vector of their own and not read from the target while this runs.
    target.getSquadrons().clear();
    for (Squadron* squadron : squadrons)
        target.getSquadrons().push_back_no_find(squadron);
}

// The ship must not be picked by the interface.
constexpr uint32_t kNotSelectable = 0x800000;
// The highest capture state and tactics value, and the number of ability switches.
constexpr uint32_t kCaptureStates = 3;
// Like kCaptureStates, this is an exclusive bound in an unsigned comparison: 0, 1 and 2 pass,
// while 3 and -1 do not.
constexpr uint32_t kTacticsValues = 3;

// Every ship of every squadron of the group, in order.
std::vector<Ship*> ShipsIn(const ENTGroup& group)
{
    // The pointers are copied out, so callers loop over this vector and not over the lists inside
    // the squadrons. The ships still belong to the game.
    std::vector<Ship*> out;
    for (const Squadron* squadron : group.getSquadrons())
        for (Ship* ship : squadron->getShips())
            out.push_back(ship);
    return out;
}

// The first subsystem under the hardpoint name, squadron by squadron in group order.
SubSystem* HardPoint(const ENTGroup& group, const char* hardpoint)
{
    for (const Squadron* squadron : group.getSquadrons())
        if (SubSystem* part = squadron->getSubSystem(Text(hardpoint)))
            return part;
    return nullptr;
}

// Both ends count as valid. A value that is not a number fails the comparisons and is refused too.
bool Fraction(float value) { return value >= 0.0f && value <= 1.0f; }

// The family list of a kind spelt exactly, null for any other spelling.
const FamilyList* FamilyKind(const char* kind)
{
    // The returned address is one of the manager's own two lists, so a caller can tell the kinds
    // apart by comparing pointers. Text() keeps a null kind away from strcmp.
    if (std::strcmp(Text(kind), "attackFamily") == 0)
        return &FamilyListMgr::instance()->attackFamily;
    if (std::strcmp(Text(kind), "buildFamily") == 0)
        return &FamilyListMgr::instance()->buildFamily;
    return nullptr;
}

// Whether the list names a family of that member (without regard to case); asked quietly, since
// the list's own lookup reports an unknown name as fatal.
bool NamesFamily(const FamilyList& list, const char* member)
{
    for (int32_t i = 0; i < list.size(); ++i)
        if (const Family* family = list.GetFamily(i); family != nullptr && SameText(family->name.c_str(), Text(member)))
            return true;
    return false;
}

void RestrictBuilds(const char* caller, const char* name, const char* item, bool restrict)
{
    const ENTGroup* group = Find(caller, name);
    if (group == nullptr)
        return;
    // The item is resolved once for all squadrons. A loaded type of that name wins; otherwise
    // every subsystem type whose type string matches is meant, so one name can restrict several
    // items. With no match the loops below do nothing.
    const std::vector<uint32_t> items = SubsystemTypesNamed(
        item, [item](const SubSystemStatic& part) { return SameText(part.typeString.c_str(), Text(item)); });
    for (const Squadron* squadron : group->getSquadrons()) {
        // Only the build queue of the squadron's first ship is changed. Squadrons without ships or
        // without a queue are passed over.
        const Ship* first = FirstShipOf(squadron);
        BuildQueue* queue = first != nullptr ? first->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        for (uint32_t id : items) {
            if (restrict)
                queue->restrictBuildableItem(id);
            else
                queue->unRestrictBuildableItem(id);
        }
    }
}

}  // namespace

void EntGroup_Create(const char* name)
{
    // The quiet lookup is used because a missing group is the normal case here and should leave no
    // trace. A group that already exists keeps its squadrons.
    if (universe != nullptr && GroupLibrary::FindQuiet(name) == nullptr)
        universe->getENTGroupManager().addENTGroup(Text(name));
}

void EntGroup_Clear(const char* name)
{
    // Only the list is emptied. The group stays registered under its name and can be filled again.
    if (ENTGroup* group = Find("EntGroup_Clear", name))
        group->getSquadrons().clear();
}

void EntGroup_EntGroupAdd(const char* targetName, const char* sourceName)
{
    ENTGroup* target = Find("EntGroup_EntGroupAdd", targetName);
    if (target == nullptr)
        return;
    if (const ENTGroup* source = Find("EntGroup_EntGroupAdd", sourceName))
        target->push_back(source);
}

void EntGroup_FillUnion(const char* targetName, const char* firstName, const char* secondName)
{
    ENTGroup* target = Find("EntGroup_FillUnion", targetName);
    if (target == nullptr)
        return;
    // The target is emptied before the sources are looked up, so a missing source leaves it empty
    // and not with its old contents.
    target->getSquadrons().clear();
    const ENTGroup* first = Find("EntGroup_FillUnion", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillUnion", secondName);
    if (second == nullptr)
        return;
    // The target is empty at this point, so the first group can go in without a search for
    // duplicates. The second needs the search, because the two may share squadrons: A, B and B, C
    // give A, B, C.
    target->push_back_no_find(first);
    target->push_back(second);
}

void EntGroup_FillCompare(const char* targetName, const char* firstName, const char* secondName)
{
    ENTGroup* target = Find("EntGroup_FillCompare", targetName);
    if (target == nullptr)
        return;
    // As with the union, a missing source leaves the target empty.
    target->getSquadrons().clear();
    const ENTGroup* first = Find("EntGroup_FillCompare", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillCompare", secondName);
    if (second == nullptr)
        return;
    // The squadrons common to both groups arrive in the first group's order, whatever their order
    // in the second.
    for (Squadron* squadron : SquadronsOfFirst(*first, *second, true))
        target->getSquadrons().push_back_no_find(squadron);
}

void EntGroup_FillSubstract(const char* targetName, const char* firstName, const char* secondName)
{
    ENTGroup* target = Find("EntGroup_FillSubstract", targetName);
    if (target == nullptr)
        return;
    // Unlike the other fills, this one looks up both sources before it touches the target, so a
    // missing source leaves the target's contents as they were.
    const ENTGroup* first = Find("EntGroup_FillSubstract", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillSubstract", secondName);
    if (second == nullptr)
        return;
    // A group minus itself is empty. This test must stay ahead of the next one, so that
    // subtracting a group from itself into itself empties it and is not refused.
    if (first == second) {
        target->getSquadrons().clear();
        return;
    }
    // The target may be the first group but not the second, which is refused with its contents
    // unchanged.
    if (target == second) {
        sagaTracef("EntGroup_FillSubstract: can't subtract (%s) from (%s) and assign to (%s)", Text(secondName),
                   Text(firstName), Text(targetName));
        return;
    }
    // Taken before the target is emptied, which may be the first group itself.
    Refill(*target, SquadronsOfFirst(*first, *second, false));
}

void EntGroup_FillShipsByType(const char* targetName, const char* sourceName, const char* type)
{
    ENTGroup* target = Find("EntGroup_FillShipsByType", targetName);
    if (target == nullptr)
        return;
    target->getSquadrons().clear();
    const ENTGroup* source = Find("EntGroup_FillShipsByType", sourceName);
    if (source == nullptr)
        return;
    // The lead ship is tested before the type name is asked for, so squadrons without one match no
    // type and are left out.
    for (Squadron* squadron : Members(*source))
        if (squadron->getLeadShip() != nullptr && SameText(GroupLibrary::TypeName(squadron), Text(type)))
            target->getSquadrons().push_back_no_find(squadron);
}

void EntGroup_FillShipsByFamily(const char* targetName, const char* sourceName, const char* kind, const char* member)
{
    ENTGroup* target = Find("EntGroup_FillShipsByFamily", targetName);
    if (target == nullptr)
        return;
    target->getSquadrons().clear();
    const ENTGroup* source = Find("EntGroup_FillShipsByFamily", sourceName);
    if (source == nullptr)
        return;
    const FamilyList* list = FamilyKind(kind);
    // The null test comes first because NamesFamily needs a list. The target has been emptied by
    // now, so an unknown kind or member leaves an empty group and a trace.
    if (list == nullptr || !NamesFamily(*list, member)) {
        sagaTracef("EntGroup_FillShipsByFamily: could not find family '%s' member '%s'", Text(kind), Text(member));
        return;
    }
    // FamilyKind returns the address of one of two lists, so comparing addresses tells which of
    // the type's two family indices belongs to the list.
    const bool attack = list == &FamilyListMgr::instance()->attackFamily;
    for (Squadron* squadron : Members(*source)) {
        // The lead ship's type stands for the whole squadron. Without a lead ship or a type record
        // there is no index to look up.
        const Ship* lead = squadron->getLeadShip();
        const EntStatic* type = lead != nullptr ? lead->getStatic() : nullptr;
        if (type == nullptr)
            continue;
        // The type's own index: a type without a family of that kind matches nothing (its
        // reading function would report the missing family as fatal).
        const Family* family = list->GetFamily(attack ? type->AttackFamily : type->BuildFamily);
        if (family != nullptr && SameText(family->name.c_str(), Text(member)))
            target->addSquadronToENTGroup(squadron);
    }
}

void EntGroup_RemoveType(const char* name, const char* type)
{
    ENTGroup* group = Find("EntGroup_RemoveType", name);
    if (group == nullptr)
        return;
    SquadronList& list = group->getSquadrons();
    // The iterator moves on in the body because erase already returns the next element. Advancing
    // after an erase as well would skip a squadron, or step past the end after the last one.
    // Squadrons without a lead ship stay.
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->getLeadShip() != nullptr && SameText(GroupLibrary::TypeName(*it), Text(type)))
            it = list.erase(it);
        else
            ++it;
    }
}

int EntGroup_OwnedBy(const char* name)
{
    const ENTGroup* group = Find("EntGroup_OwnedBy", name);
    if (group == nullptr)
        return -1;
    // One ship's owner answers for the whole group, so in a mixed group the other owners do not
    // show. A missing group and a group without a ship both give -1.
    const Ship* lead = GroupLibrary::FirstShip(group);
    return lead != nullptr ? ShipOwnerIndex(lead) : -1;
}

void EntGroup_SwitchOwner(const char* name, int player)
{
    // The index is checked before anything else, so getPlayer below receives only an index under
    // the player count.
    if (!PlayerIndexOk("EntGroup_SwitchOwner", player))
        return;
    ENTGroup* group = Find("EntGroupSwitchOwner", name);
    if (group == nullptr)
        return;
    Player* receiver = universe->getPlayer(static_cast<uint32_t>(player));
    // From the last squadron to the first: one leaving the group on its transfer moves none of
    // those still to come.
    for (auto i = static_cast<int32_t>(group->getSquadrons().size()) - 1; i >= 0; --i) {
        Squadron* squadron = group->getSquadronFromENTGroup(i);
        if (squadron == nullptr)
            continue;
        // The transfer is carried out by the squadron's present owner, so a squadron without one
        // is skipped.
        if (Player* owner = squadron->getPlayerOwner())
            owner->transferOneOfOurSquadronsTo(squadron, receiver);
    }
}

void EntGroup_SetSwitchOwnerFlag(const char* name, bool flag)
{
    if (ENTGroup* group = Find("EntGroup_SetSwitchOwnerFlag", name))
        group->m_removeSwitchOwnerSquadron = flag;
}

// ---- Health and state ----

void EntGroup_SetHealth(const char* name, float fraction)
{
    // A value out of range is dropped without a trace, and before the group is looked up, so a
    // missing group is not reported in that case either.
    if (!Fraction(fraction))
        return;
    // The fraction is of each squadron's own maximum and replaces its present health: 0.25 sets a
    // squadron with a maximum of 800 to 200, even if it had less before.
    if (ENTGroup* group = Find("EntGroup_SetHealth", name))
        for (Squadron* squadron : Members(*group))
            squadron->setHealth(squadron->getMaxHealth() * fraction);
}

void EntGroup_TakeDamage(const char* name, float fraction)
{
    if (!Fraction(fraction))
        return;
    // The damage is a share of the maximum, not of what is left: with a maximum of 800, a fraction
    // of 0.25 deals 200 whether the squadron has 800 or 300 remaining.
    if (ENTGroup* group = Find("EntGroup_TakeDamage", name))
        for (Squadron* squadron : Members(*group))
            squadron->takeDamage(squadron->getMaxHealth() * fraction);
}

float EntGroup_GetHardPointHealth(const char* name, const char* hardpoint)
{
    const ENTGroup* group = Find("EntGroup_GetHardPointHealth", name);
    const SubSystem* part = group != nullptr ? HardPoint(*group, hardpoint) : nullptr;
    // Zero also stands for a missing group, a missing hardpoint and a maximum of zero, so a script
    // cannot tell these from a hardpoint with no health left. The last test also guards the
    // division below.
    if (part == nullptr || part->getMaxHealth() <= 0.0f)
        return 0.0f;
    return part->getCurrentHealth() / part->getMaxHealth();
}

void EntGroup_SetHardPointHealth(const char* name, const char* hardpoint, float fraction)
{
    const ENTGroup* group = Find("EntGroup_SetHardPointHealth", name);
    if (group == nullptr)
        return;
    // Unlike the squadron version, a wrong fraction is traced here, but only once the group has
    // been found.
    if (!Fraction(fraction)) {
        sagaTracef("EntGroup_SetHardPointHealth: new health value (%f) is wrong, should be between 0 and 1",
                   static_cast<double>(fraction));
        return;
    }
    // Only the first hardpoint of that name in the group is changed, the same one
    // EntGroup_GetHardPointHealth reads.
    if (SubSystem* part = HardPoint(*group, hardpoint))
        part->setCurrentHealth(fraction * part->getMaxHealth());
}

void EntGroup_SetInvulnerability(const char* name, bool on)
{
    if (const ENTGroup* group = Find("EntGroup_SetInvulnerability", name))
        for (Ship* ship : ShipsIn(*group))
            ship->setInvincible(on);
}

void EntGroup_SetInvulnerabilityOfHardPoint(const char* name, const char* hardpoint, bool on)
{
    // Each ship is asked for the hardpoint itself, so all ships that have it are changed, not just
    // the first as with the health functions.
    if (const ENTGroup* group = Find("EntGroup_SetInvulnerabilityOfHardPoint", name))
        for (Ship* ship : ShipsIn(*group))
            if (SubSystem* part = ship->getSubSystem(Text(hardpoint)))
                part->setInvincible(on);
}

void EntGroup_SetHidden(const char* name, float hidden)
{
    // The number serves as a switch: zero shows the squadrons, and any other value, 0.5 or -1 for
    // example, hides them.
    if (ENTGroup* group = Find("EntGroup_SetHidden", name))
        for (Squadron* squadron : Members(*group))
            squadron->setHidden(hidden != 0.0f);
}

void EntGroup_MakeSelectable(const char* name, bool selectable)
{
    // The flag means the opposite of the argument, so it is set when selectable is false and
    // cleared when it is true.
    if (const ENTGroup* group = Find("EntGroup_MakeUnselectable", name))
        for (Ship* ship : ShipsIn(*group))
            ship->setLocalFlag(kNotSelectable, !selectable);
}

bool EntGroup_IsSelectable(const char* name)
{
    const ENTGroup* group = Find("EntGroup_IsSelectable", name);
    if (group == nullptr)
        return false;
    // The first ship found decides for the group. Squadrons without ships are stepped over, and a
    // group without ships counts as not selectable.
    for (const Squadron* squadron : group->getSquadrons())
        if (const Ship* ship = FirstShipOf(squadron))
            return !ship->isLocalFlagSet(kNotSelectable);
    return false;
}

bool EntGroup_InWorldBound(const char* name, bool inner)
{
    const ENTGroup* group = Find("EntGroup_InWorldBound", name);
    if (group == nullptr)
        return false;
    // One squadron outside is enough for false. An empty group has none outside and gives true,
    // while a missing group gives false.
    for (const Squadron* squadron : group->getSquadrons())
        if (!(inner ? squadron->inWorldBoundInner() : squadron->inWorldBoundOuter()))
            return false;
    return true;
}

void EntGroup_SetCaptureState(const char* name, int state)
{
    // Compared unsigned: a negative state is no state either.
    if (static_cast<uint32_t>(state) >= kCaptureStates) {
        sagaTracef("EntGroup_SetCaptureState: bad capture state %d", state);
        return;
    }
    // Ships without a capture manager are passed over, so a group may mix ships that can be
    // captured with ships that cannot.
    if (const ENTGroup* group = Find("EntGroup_SetCaptureState", name))
        for (Ship* ship : ShipsIn(*group))
            if (CaptureManager* capture = ship->getCaptureManager())
                capture->m_activationState = state;
}

void EntGroup_SetCaptureAlwaysDisables(const char* name, bool on)
{
    if (const ENTGroup* group = Find("EntGroup_SetCaptureAlwaysDisables", name))
        for (Ship* ship : ShipsIn(*group))
            if (CaptureManager* capture = ship->getCaptureManager())
                capture->m_captureAlwaysDisables = on;
}

void EntGroup_SetTactics(const char* name, int tactics)
{
    // The cast turns a negative value into a very large one, so a single comparison covers both
    // ends. It must come before the cast to SquadronTactics, which checks nothing.
    if (static_cast<uint32_t>(tactics) >= kTacticsValues) {
        sagaTracef("EntGroup_SetTactics: illegal tactics value (%d)", tactics);
        return;
    }
    if (ENTGroup* group = Find("EntGroup_SetTactics", name))
        for (Squadron* squadron : Members(*group))
            squadron->setTactics(static_cast<SquadronTactics>(tactics));
}

void EntGroup_SetAutoLaunch(const char* name, int setting)
{
    // The setting is passed on as it comes, with no range check here, unlike the tactics value
    // above.
    if (ENTGroup* group = Find("EntGroup_SetAutoLaunch", name))
        for (Squadron* squadron : Members(*group))
            squadron->setAutoLaunch(setting);
}

void EntGroup_ChangePower(const char* name, const char* weapon, bool on)
{
    if (ENTGroup* group = Find("EntGroup_ChangePower", name))
        for (Squadron* squadron : Members(*group))
            squadron->setEnableDisableWeapon(Text(weapon), on);
}

void EntGroup_AbilityActivate(const char* name, int ability, bool on)
{
    const ENTGroup* group = Find("EntGroup_AbilityActivate", name);
    if (group == nullptr)
        return;
    // A ship has one switch per ability; any other number would name no switch.
    if (static_cast<uint32_t>(ability) >= static_cast<uint32_t>(AB_Count)) {
        sagaTracef("EntGroup_AbilityActivate: bad ability %d", ability);
        return;
    }
    // The number has been checked against AB_Count by now, so every ship in the loop gets a valid
    // switch index.
    for (Ship* ship : ShipsIn(*group))
        ship->setAbilityActive(ability, on);
}

void EntGroup_AllowPassiveActionsAlways(const char* name, bool on)
{
    if (ENTGroup* group = Find("EntGroup_AllowPassiveActionsAlways", name))
        for (Squadron* squadron : Members(*group))
            squadron->m_allowPassiveActionsEvenIfTurnedOff = on;
}

void EntGroup_AvoidanceIgnore(const char* name, const char* ignoredName)
{
    ENTGroup* group = Find("EntGroup_AvoidanceIgnore", name);
    if (group == nullptr)
        return;
    const ENTGroup* ignored = Find("EntGroup_AvoidanceIgnore", ignoredName);
    if (ignored == nullptr)
        return;
    // An empty group is reported in the same words as a missing one, since it has no squadron to
    // ignore. The loop below relies on this test when it takes element 0.
    if (ignored->getSquadrons().empty()) {
        sagaTracef("EntGroup_AvoidanceIgnore: could not find entgroup (%s)", Text(ignoredName));
        return;
    }
    // Each squadron holds a single pointer, so only the first squadron of the ignored group is
    // avoided no longer, and a later call replaces an earlier choice.
    for (Squadron* squadron : Members(*group))
        squadron->m_squadNotToAvoid = ignored->getSquadrons()[0];
}

void EntGroup_ResetAvoidanceIgnore(const char* name)
{
    // This clears the pointer whichever group it was taken from, so the script need not name the
    // ignored group again.
    if (ENTGroup* group = Find("EntGroup_ResetAvoidanceIgnore", name))
        for (Squadron* squadron : Members(*group))
            squadron->m_squadNotToAvoid = nullptr;
}

float EntGroup_SetBuildSpeedMultiplier(const char* name, float value)
{
    const ENTGroup* group = Find("EntGroup_SetBuildSpeedMultiplier", name);
    if (group == nullptr)
        return -1.0f;
    // The result is -1 for a missing group or one without ships, and otherwise the former
    // multiplier of the last ship, which need not be that of the others.
    float old = -1.0f;
    for (Ship* ship : ShipsIn(*group)) {
        // The old multiplier must be read before the factor changes, as both the new factor and
        // the result depend on it.
        old = ship->getBuildSpeedMultiplier();
        MultiplierContainer& factors = ship->getMultiplierContainer();
        // The research factor is moved by the difference between the wanted and the present
        // multiplier, not overwritten: a factor of 1.0 with a present multiplier of 1.5 and a
        // wanted 2.0 becomes 1.5.
        factors.setResearchMultiplier(BUILDSPEED, factors.getResearchMultiplier(BUILDSPEED) + value - old);
    }
    return old;
}

void EntGroup_SetAsDeployed(const char* name)
{
    ENTGroup* group = Find("EntGroup_SetAsDeployed", name);
    if (group == nullptr)
        return;
    for (Squadron* squadron : Members(*group)) {
        // The first ship's move data decides for the squadron. Squadrons without ships, or whose
        // move data is not exclusive, keep their commands.
        const Ship* first = FirstShipOf(squadron);
        if (first != nullptr && MoveCommandStaticInfo::exclusive(first->getCommandDataStatic(LCOMMAND_Move)))
            squadron->disableCommands();
    }
}

// ---- Looks and the local selection ----

void EntGroup_SetDisplayedRestrictedHardpoint(const char* name, int value)
{
    if (const ENTGroup* group = Find("EntGroup_SetDisplayedRestrictedModuleSlot", name))
        for (Ship* ship : ShipsIn(*group))
            ship->setNbRestrictedHardpoints(value);
}

void EntGroup_FillBattleScar_Debug(const char* name, const char* scar, unsigned long count)
{
    // The lookup serves only to check and trace the name. The hook is given the name and not the
    // group.
    if (Find("EntGroup_FillBattleScar", name) == nullptr)
        return;
    // The scars live in the view's render models.
    if (const auto fill = SagaHooks::get().fillBattleScar)
        fill(Text(name), Text(scar), count);
}

// The plain form is the debug form with a fixed count of 100.
void EntGroup_FillBattleScar(const char* name, const char* scar) { EntGroup_FillBattleScar_Debug(name, scar, 100); }

void EntGroup_ManualEngineGlow(const char* name, float strength)
{
    const ENTGroup* group = Find("EntGroup_ManualEngineGlow", name);
    // The group is looked up before the hook is tested, so a wrong name is traced even when there
    // is no view to show the glow.
    const auto glow = SagaHooks::get().engineGlow;
    if (group == nullptr || glow == nullptr)
        return;
    // Strengths outside the range are pulled to the nearer end and not refused: 1.7 becomes 1 and
    // -0.2 becomes 0.
    const float clamped = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    for (Ship* ship : ShipsIn(*group))
        glow(*ship, true, clamped);
}

void EntGroup_AutoEngineGlow(const char* name)
{
    const ENTGroup* group = Find("EntGroup_AutoEngineGlow", name);
    const auto glow = SagaHooks::get().engineGlow;
    if (group == nullptr || glow == nullptr)
        return;
    // This is the same hook as for the manual glow, with false as its switch and a strength of
    // zero.
    for (Ship* ship : ShipsIn(*group))
        glow(*ship, false, 0.0f);
}

void EntGroup_SelectEntGroup(const char* name)
{
    const ENTGroup* group = Find("EntGroup_SelectEntGroup", name);
    const auto select = SagaHooks::get().selectShips;
    if (group == nullptr || select == nullptr)
        return;
    // The ships are gathered into one selection and handed over in a single call, so the hook sees
    // the whole group at once. A group without ships hands over an empty selection.
    Selection ships(kTargetMask);
    AppendShips(*group, ships);
    select(ships);
}

void EntGroup_DeSelectAll()
{
    if (const auto deselect = SagaHooks::get().deselectAll)
        deselect();
}

// ---- Subsystems, build options, area damage, the persistent fleet ----

bool EntGroup_CreateSubSystem(const char* name, const char* subsystem)
{
    const ENTGroup* group = Find("EntGroup_CreateSubSystem", name);
    if (group == nullptr)
        return false;
    const uint32_t key = Qv2Identify::GetEntStaticId(Text(subsystem));
    // When no loaded type has the name itself, types are matched by the identifier of their type
    // string, where the build restrictions compare the text.
    const std::vector<uint32_t> types =
        SubsystemTypesNamed(subsystem, [key](const SubSystemStatic& part) { return part.typeStringId == key; });
    // This becomes true with the first success and stays so. The build call stands on the left of
    // the or, so it runs for every squadron and every type; with the operands swapped, the first
    // success would stop all further building.
    bool built = false;
    for (Squadron* squadron : group->getSquadrons())
        for (uint32_t id : types)
            built = squadron->instantlyBuildSubSystem(id) || built;
    if (built)
        return true;
    // Reached when no squadron built anything, which includes an empty group and a name that
    // matches no type.
    sagaTracef("EntGroup_CreateSubSystem: could not create Subsystem (%s)", Text(subsystem));
    sagaTracef("EntGroup_CreateSubSystem: either Ship doesn't have slots, slots are full, or trying to build a Race "
               "Specific subsystem");
    return false;
}

void EntGroup_RestrictBuildOption(const char* name, const char* item)
{
    RestrictBuilds("EntGroup_RestrictBuildOption", name, item, true);
}

void EntGroup_UnRestrictBuildOption(const char* name, const char* item)
{
    RestrictBuilds("EntGroup_UnRestrictBuildOption", name, item, false);
}

void EntGroup_DoDamageProximityEntGroup(const char* name, int player, float damage, float radius)
{
    const ENTGroup* group = Find("EntGroup_DoDamageProximityEntGroup", name);
    if (group == nullptr)
        return;
    // Squadrons by identifier, ships in squadron order: a ship is hit once for every centre ship
    // that reaches it. The victims are gathered before the first blow lands.
    for (Ship* centre : ShipsIn(*group)) {
        const vector3 at = centre->getPosition();
        // The list starts empty for each centre ship, so a victim within reach of two centres
        // takes the damage twice.
        std::vector<Ship*> victims;
        for (const auto& [id, squadron] : universe->getSquadronIDMap()) {
            if (squadron == nullptr)
                continue;
            for (Ship* other : squadron->getShips()) {
                // Only ships of the given player are hit, and a centre never hits itself. Other
                // ships of the same group can be hit if that player owns them.
                if (other == nullptr || other == centre || ShipOwnerIndex(other) != player)
                    continue;
                const Collision::Sphere& bounds = other->getBoundingSphere();
                // The radius is measured to the edge of the victim's bounding sphere: a sphere of
                // 30 and a radius of 100 reach 130. A centre 120 away is hit, as 14400 is less
                // than 16900, but one exactly 130 away is not.
                const float reach = bounds.Radius + radius;
                if ((bounds.Center - at).lengthSquared() < reach * reach)
                    victims.push_back(other);
            }
        }
        // Each victim takes the full damage, however near or far it is within the reach.
        for (Ship* victim : victims)
            victim->takeDamage(damage, nullptr, 0, Ent::RD_Damage);
    }
}

bool EntGroup_SetFiredAtEntGroup(const char* shooterName, const char* targetName, const char* weapon)
{
    const Ship* shooter = nullptr;
    const Ship* target = nullptr;
    // The two pointers are used without a further test below, so a false result must end the call
    // here.
    if (!FireWatchShips(shooterName, targetName, shooter, target))
        return false;
    // One watch per shooter, target and weapon: asking again keeps the watch and whether it fired.
    if (universe->FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), Text(weapon)) == nullptr)
        universe->appendWeaponFireEvent(new WeaponFireEvent(shooter->getEntID(), target->getEntID(), Text(weapon)));
    // True means that the watch exists, whether made now or by an earlier call. It does not say
    // that the weapon has fired.
    return true;
}

void EntGroup_LoadPersistantData(const char* type)
{
    // The running campaign's, through the session; without a campaign the call does nothing.
    if (const auto load = SimHooks::session().loadPersistantFleet)
        load(Qv2Identify::GetEntStaticId(Text(type)));
}

// ---- Animation state and team colours ----

void EntGroup_SetMadState(const char* name, const char* state)
{
    // The state is given as a name and turned into its value for each ship that has an animation
    // state. The other ships are passed over.
    const ENTGroup* group = Find("EntGroup_SetMadState", name);
    if (group == nullptr)
        return;
    // A ship whose type has no animations has no state to set.
    for (Ship* ship : ShipsIn(*group))
        if (MadState* mads = ship->getMadState())
            mads->setState(madsGetStateFromString(Text(state)));
}

void EntGroup_SetTeamColours(const char* name, vector3 team, vector3 stripe, const char* badge)
{
    const ENTGroup* group = Find("EntGroup_SetTeamColours", name);
    if (group == nullptr)
        return;
    // The registry is the view's: without one (a server without drawing) no handle changes.
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    if (hooks.add == nullptr)
        return;
    // The colours are registered once and all ships share the resulting handle, so it must be
    // fetched before the loop and not for each ship.
    const uint32_t handle = hooks.add(team, stripe, Text(badge));
    for (Ship* ship : ShipsIn(*group))
        ship->setTeamColourHandle(handle);
}

}  // namespace luateamactions
