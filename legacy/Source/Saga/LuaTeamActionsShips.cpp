// The group action library's contents functions: creating and emptying groups, adding one to
// another, the union, intersection and difference of two groups, fills by ship type and family,
// removal by type, the owner and the switch-owner flag.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"

namespace luateamactions {

using namespace TeamActions;
using GroupLibrary::Members;
using GroupLibrary::SameText;

namespace {

// The squadrons of `first` that `second` holds (or does not), in first's order.
std::vector<Squadron*> SquadronsOfFirst(const ENTGroup& first, const ENTGroup& second, bool held)
{
    std::vector<Squadron*> out;
    for (Squadron* squadron : first.getSquadrons())
        if (second.findSquadron(squadron) == held)
            out.push_back(squadron);
    return out;
}

void Refill(ENTGroup& target, const std::vector<Squadron*>& squadrons)
{
    target.getSquadrons().clear();
    for (Squadron* squadron : squadrons)
        target.getSquadrons().push_back_no_find(squadron);
}

// The family list of a kind spelt exactly, null for any other spelling.
const FamilyList* FamilyKind(const char* kind)
{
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

}  // namespace

void EntGroup_Create(const char* name)
{
    if (universe != nullptr && GroupLibrary::FindQuiet(name) == nullptr)
        universe->getENTGroupManager().addENTGroup(Text(name));
}

void EntGroup_Clear(const char* name)
{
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
    target->getSquadrons().clear();
    const ENTGroup* first = Find("EntGroup_FillUnion", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillUnion", secondName);
    if (second == nullptr)
        return;
    target->push_back_no_find(first);
    target->push_back(second);
}

void EntGroup_FillCompare(const char* targetName, const char* firstName, const char* secondName)
{
    ENTGroup* target = Find("EntGroup_FillCompare", targetName);
    if (target == nullptr)
        return;
    target->getSquadrons().clear();
    const ENTGroup* first = Find("EntGroup_FillCompare", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillCompare", secondName);
    if (second == nullptr)
        return;
    for (Squadron* squadron : SquadronsOfFirst(*first, *second, true))
        target->getSquadrons().push_back_no_find(squadron);
}

void EntGroup_FillSubstract(const char* targetName, const char* firstName, const char* secondName)
{
    ENTGroup* target = Find("EntGroup_FillSubstract", targetName);
    if (target == nullptr)
        return;
    const ENTGroup* first = Find("EntGroup_FillSubstract", firstName);
    if (first == nullptr)
        return;
    const ENTGroup* second = Find("EntGroup_FillSubstract", secondName);
    if (second == nullptr)
        return;
    if (first == second) {
        target->getSquadrons().clear();
        return;
    }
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
    if (list == nullptr || !NamesFamily(*list, member)) {
        sagaTracef("EntGroup_FillShipsByFamily: could not find family '%s' member '%s'", Text(kind), Text(member));
        return;
    }
    const bool attack = list == &FamilyListMgr::instance()->attackFamily;
    for (Squadron* squadron : Members(*source)) {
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
    const Ship* lead = GroupLibrary::FirstShip(group);
    return lead != nullptr ? ShipOwnerIndex(lead) : -1;
}

void EntGroup_SetSwitchOwnerFlag(const char* name, bool flag)
{
    if (ENTGroup* group = Find("EntGroup_SetSwitchOwnerFlag", name))
        group->m_removeSwitchOwnerSquadron = flag;
}

}  // namespace luateamactions
