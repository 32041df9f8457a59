/*
 * Keeps an array of object lists in step with a count per category for each list and with the
 * marks the objects carry. Additions and removals pass through addToList and removeFromList, which
 * maintain the counts that IsOnly and isSelectedEither answer from, while their callers set or
 * clear the marks. Methods that replace a list copy the incoming selection first, because it may
 * be the very list about to be cleared. Hot-key groups share the same array and add a changed flag
 * that stays up until it is cleared by request. Group targets come from a pool that addMetaSelTarg
 * fills and clearMetaSelTargs hands back.
 */
#include "Source/Engine/Selector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/Selector_helpers.h"

namespace {

bool NoWaypoints() { return false; }

// Null before a universe exists as well as when it has no current player, so callers test one
// pointer for both.
const Player* PickerPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

bool ValidGroup(int32_t group) { return group >= 1 && group <= Selector::kHotKeyGroups; }

// Group 1 gives list 4 and group 20 gives list 23, the last one below SL_Count. There is no range
// check here: callers test ValidGroup first, or the result would index outside m_lists.
Selector::SelectionLists GroupList(int32_t group)
{
    return static_cast<Selector::SelectionLists>(group + Selector::SL_HotKeyGroup1 - 1);
}

}  // namespace

void (*Selector::s_addPingTargets)(bool) = nullptr;
void (*Selector::s_renderPings)(float) = nullptr;
bool (*Selector::s_waypointsVisible)() = NoWaypoints;

// ---- Priority and mix rules ----------------------------------------------------------------

Selector::PriorityModifiers::PriorityModifiers()
{
    std::fill(std::begin(byType), std::end(byType), 1.0f);
    std::fill(std::begin(byOwner), std::end(byOwner), 1.0f);
    std::fill(std::begin(byAbility), std::end(byAbility), 1.0f);
}

// A table that is absent leaves its multipliers as they were, and a table that is present
// overwrites only the indices it names. The pairs 0, 2, 3, 0.5 under "byOwner" set entry 0 to 2
// and entry 3 to 0.5 and leave entries 1 and 2 alone.
void Selector::PriorityModifiers::Parse(LuaConfig& config, const char* file)
{
    struct Table {
        const char* name;
        float* values;
        int32_t count;
    };
    const Table tables[] = {{"byType", byType, kTypes}, {"byOwner", byOwner, kOwners}, {"byAbility", byAbility, kAbilities}};
    for (const Table& table : tables) {
        if (!config.DoesExist(table.name))
            continue;
        std::vector<float> pairs;
        config.GetFloatArray(table.name, pairs);
        for (size_t i = 0; i < pairs.size(); i += 2) {
            const float index = pairs[i];
            // A NaN index fails this comparison as well, so it is turned away before the cast to
            // an integer below.
            const bool whole = index == std::floor(index);
            // The missing-multiplier test must come before pairs[i + 1] is read: a list of three
            // numbers has its last index at i = 2 and nothing at 3. The range tests in turn keep
            // the cast and the write inside the array.
            if (i + 1 >= pairs.size() || !whole || index < 0.0f || index >= static_cast<float>(table.count)) {
                dbWarningfAux(0, "%s: %s entry %u: index %g is outside 0 to %d or has no multiplier; ignored", file,
                              table.name, static_cast<unsigned>(i / 2 + 1), static_cast<double>(index), table.count - 1);
                continue;
            }
            table.values[static_cast<int32_t>(index)] = pairs[i + 1];
        }
    }
}

// Multiplies one type factor, at most one owner factor and, for ships, the factor of each current
// ability. A type factor of 2, an enemy factor of 0.5 and one matching ability of 3 give 2 * 0.5 *
// 3 = 3.
float Selector::PriorityModifiers::Apply(const Ent* ent) const
{
    const int32_t kind = static_cast<int32_t>(ent->getEntType());
    // A type outside the table counts as neutral, factor 1, instead of reading past the array.
    float p = kind >= 0 && kind < kTypes ? byType[kind] : 1.0f;
    const bool shipOrSub = ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::SubSystem;
    // A factor of exactly 1 skips its predicate, and the chain then goes on to the next relation.
    // The order is own, enemy, allied, neutral, and the first relation that both has a factor and
    // matches ends the search.
    if (byOwner[0] != 1.0f && selIsEntCurrentPlayers(ent)) {
        p *= byOwner[0];
    } else if (byOwner[2] != 1.0f && selIsEntEnemy(ent)) {
        p *= byOwner[2];
    } else if (byOwner[1] != 1.0f && selIsEntAlly(ent)) {
        p *= byOwner[1];
    } else if (byOwner[3] != 1.0f && shipOrSub && universe != nullptr) {
        // Neutral means owned by the player the universe returns for index -1. An object with no
        // mesh or no owner gets no factor here.
        const EntWithMesh* mesh = ent->getEntMeshPtr();
        if (mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner() == universe->getPlayer(-1))
            p *= byOwner[3];
    }
    if (ent->getEntType() == EntType::Ship) {
        const Ship* ship = static_cast<const Ship*>(ent);
        for (int32_t ability = 0; ability < kAbilities; ++ability)
            if (byAbility[ability] != 1.0f && ship->isCurrentAbility(ability))
                p *= byAbility[ability];
    }
    return p;
}

void Selector::MixModifiers::Parse(LuaConfig& config)
{
    config.GetFloat("dist2DModifier", dist2DModifier, dist2DModifier);
    config.GetFloat("depthModifier", depthModifier, depthModifier);
    config.GetFloat("depthLogMax", depthLogMax, depthLogMax);
    config.GetFloat("priorityMin", priorityMin, priorityMin);
}

// ---- Construction and lists ----------------------------------------------------------------

Selector::Selector() { clearAll(); }

Selector::~Selector()
{
    // Walks the whole pool, not just the first m_numMetaSelTargs, so targets left over from busier
    // frames are released too.
    for (std::unique_ptr<MetaSelTarg>& target : m_metaSelTargs)
        target->release();
}

// The order of the tests decides the category. The controllable kinds come first, a waypoint is a
// waypoint whoever owns it, and the local player's own ship with LF_NotSelectable set is not
// counted as controllable and falls through to the later tests.
Selector::StatsCategories Selector::CategoryOf(const Ent* ent)
{
    const bool mine = !ent->isLocalFlagSet(Ent::LF_NotSelectable) && selIsEntCurrentPlayers(ent);
    if (ent->getEntType() == EntType::Ship && mine)
        return SC_ControllableShip;
    if (ent->getEntType() == EntType::SubSystem && mine)
        return SC_ControllableSubSystem;
    if (ent->getEntType() == EntType::Waypoint)
        return SC_Waypoint;
    if (selIsEntEnemy(ent))
        return SC_Enemy;
    return SC_Other;
}

// Answers from the counters without walking the list. Counts of 3, 0, 0, 0, 0 make category 0 the
// only one; a single enemy beside them makes the answer false. A list that counts nothing is never
// "only" something.
bool Selector::IsOnly(SelectionLists list, int32_t category) const
{
    if (category < 0 || category >= SC_Count || m_counters[list][category] == 0)
        return false;
    for (int32_t c = 0; c < SC_Count; ++c)
        if (c != category && m_counters[list][c] != 0)
            return false;
    return true;
}

// True when everything counted in the selection falls in category a or b, even if just one of the
// two is present. Counts of 2, 1, 0, 0, 0 pass for 0 and 1, and so do 2, 0, 0, 0, 0. An empty
// selection fails.
bool Selector::isSelectedEither(int32_t a, int32_t b) const
{
    if (a < 0 || a >= SC_Count || b < 0 || b >= SC_Count)
        return false;
    const uint32_t* counters = m_counters[SL_Selected];
    if (counters[a] + (a != b ? counters[b] : 0) == 0)
        return false;
    for (int32_t c = 0; c < SC_Count; ++c)
        if (c != a && c != b && counters[c] != 0)
            return false;
    return true;
}

// Leaves the marks on the objects untouched. Where a mark has to go with the list, ClearMarks is
// the way in, since after this call the members can no longer be reached from here.
void Selector::clearList(SelectionLists list)
{
    m_lists[list].clear();
    std::fill(std::begin(m_counters[list]), std::end(m_counters[list]), 0u);
    m_squadCounts[list] = 0;
}

void Selector::ClearMarks(SelectionLists list, void (*unmark)(Ent*))
{
    const Selection& members = m_lists[list];
    // The marks come off before the list is emptied, because the list is the only record of which
    // objects carry them.
    for (uint32_t i = 0; i < members.size(); ++i)
        unmark(members[i]);
    clearList(list);
}

void Selector::clearAll()
{
    clearSelected();
    clearSelectedUncontrollable();
    clearSelecting();
    clearMouseOver();
}

void Selector::clearSelected() { ClearMarks(SL_Selected, [](Ent* e) { e->setSelected(false); }); }

void Selector::clearSelectedUncontrollable()
{
    ClearMarks(SL_SelectedUncontrollable, [](Ent* e) { e->setSelected(false); });
}

void Selector::clearSelecting() { ClearMarks(SL_Selecting, [](Ent* e) { e->setSelecting(false); }); }

void Selector::clearMouseOver() { ClearMarks(SL_MouseOver, [](Ent* e) { e->setMouseOver(false); }); }

void Selector::addToList(SelectionLists list, Ent* ent)
{
    if (ent == nullptr)
        return;
    m_lists[list].push_back(ent);
    ++m_counters[list][CategoryOf(ent)];
}

// Returns false for null or for an object not on the list, which lets the hot-key methods raise
// their changed flag only for a real removal.
bool Selector::removeFromList(SelectionLists list, Ent* ent)
{
    if (ent == nullptr || !m_lists[list].has(ent))
        return false;
    m_lists[list].remove(ent);
    // The category is worked out afresh and can differ from the one counted when the object was
    // added, for instance after a change of owner. The test for zero keeps the unsigned counter
    // from wrapping round.
    uint32_t& counter = m_counters[list][CategoryOf(ent)];
    if (counter > 0)
        --counter;
    return true;
}

// ---- The selected, look-only and mouse-over lists ------------------------------------------

void Selector::addToSelected(Squadron* squadron)
{
    // A squadron is represented by its lead ship alone. This goes straight to addToList and not
    // through the overload for objects, so adding the leads of a batch does not expand the batch
    // again for each of them.
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    // Several ships of a batch can belong to one squadron; without this test its lead would be
    // counted once for each of them.
    if (lead == nullptr || getSelected().has(lead))
        return;
    lead->setSelected(true);
    addToList(SL_Selected, lead);
}

void Selector::addToSelected(const Selection& selection, bool noBatch)
{
    // The selection may be one of the lists this adds to: walk a copy.
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        addToSelected(members[i], noBatch);
}

void Selector::removeFromSelected(Ent* ent)
{
    if (ent == nullptr)
        return;
    removeFromList(SL_Selected, ent);
    // The mark is cleared even if the object was not on the selected list.
    ent->setSelected(false);
}

void Selector::removeFromSelected(Selection& selection)
{
    // This grows the caller's own selection, not a private copy. The copy below is taken
    // afterwards so that it holds the added ships too, and so that removal stays sound if the
    // argument is the selected list itself.
    addAllOfBatchs(selection);
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        removeFromSelected(members[i]);
}

// Replaces both the selection and the look-only selection. `first` is added ahead of the rest,
// preceded only by the leads its batch brings in, and is skipped when the others follow. It is
// added even if `selection` does not contain it.
void Selector::moveToSelected(const Selection& selection, Ent* first)
{
    // Must precede the two clears: if `selection` is the selected list, nothing would be left to
    // add after them.
    const Selection members(1u << SF_Unwatched, selection);
    clearSelected();
    clearSelectedUncontrollable();
    if (first != nullptr) {
        addToSelected(first, false);
        for (uint32_t i = 0; i < members.size(); ++i)
            if (members[i] != first)
                addToSelected(members[i], false);
    } else {
        addToSelected(members, false);
    }
}

void Selector::moveToSelected(Ent* ent)
{
    // Null leaves the present selection standing; it does not act as a request to deselect.
    if (ent == nullptr)
        return;
    clearSelected();
    clearSelectedUncontrollable();
    addToSelected(ent, false);
}

void Selector::addToSelectedUncontrollable(Ent* ent)
{
    if (ent == nullptr)
        return;
    // Both selected lists use this one mark, so the mark says that an object is selected but not
    // on which of the two lists it is.
    ent->setSelected(true);
    addToList(SL_SelectedUncontrollable, ent);
}

void Selector::addToSelectedUncontrollable(const Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        addToSelectedUncontrollable(members[i]);
}

// Only lists the object and does not mark it; moveToMouseOver sets the marks in one go once the
// list is complete. Kinds other than ships and subsystems are accepted without the selectable
// test.
void Selector::addMouseOverEnt(Ent* ent)
{
    if (ent == nullptr)
        return;
    const bool shipOrSub = ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::SubSystem;
    if (shipOrSub && !selIsEntSelectable(ent))
        return;
    addToList(SL_MouseOver, ent);
}

void Selector::moveToMouseOver(const Selection& selection, Ent* first)
{
    const Selection members(1u << SF_Unwatched, selection);
    clearMouseOver();
    // With the pointer blocked the old list has already been cleared and nothing replaces it, so
    // the objects lose their mouse-over marks and the squadron count below comes out as 0.
    if (!s_pointerBlocked()) {
        if (first != nullptr) {
            addMouseOverEnt(first);
            for (uint32_t i = 0; i < members.size(); ++i)
                if (members[i] != first)
                    addMouseOverEnt(members[i]);
        } else {
            getMouseOver() = members;
        }
        const Selection& over = getMouseOver();
        for (uint32_t i = 0; i < over.size(); ++i)
            over[i]->setMouseOver(true);
    }
    updateSquadCount(SL_MouseOver);
}

void Selector::moveToSelectedUncontrollable(const Selection& selection)
{
    // Copied before the clears because the argument may be one of the two lists they empty. The
    // marks have to be set after the clears too, since clearing takes them off the old members.
    const Selection members(1u << SF_Unwatched, selection);
    clearSelected();
    clearSelectedUncontrollable();
    getSelectedUncontrollable() = members;
    for (uint32_t i = 0; i < members.size(); ++i)
        members[i]->setSelected(true);
}

// Visibility is asked for the current player's index; with no such player the list stays as it is.
void Selector::removeNonVisibleEnt(SelectionLists list)
{
    const Player* player = PickerPlayer();
    if (player == nullptr)
        return;
    const uint32_t index = static_cast<uint32_t>(player->m_playerIndex);
    Selection& members = m_lists[list];
    const bool selectedMark = list == SL_Selected || list == SL_SelectedUncontrollable;
    // Walking from the end means a removal never shifts an entry that is still to be looked at.
    for (uint32_t i = members.size(); i-- > 0;) {
        Ent* ent = members[i];
        if (ent->getVisibility().getVisibility(index) != 0)
            continue;
        members.remove(ent);
        // Only the two selected lists own this mark. For other lists it is left alone, as the
        // object may still be selected.
        if (selectedMark)
            ent->setSelected(false);
    }
}

Ent* Selector::getFirstMouseOver() const
{
    const Selection& over = m_lists[SL_MouseOver];
    return over.empty() ? nullptr : over[0];
}

// Counts runs of neighbouring ships with the same squadron, not distinct squadrons: A A B B gives
// 2, but A B A gives 3. The result therefore relies on ships of a squadron lying together in the
// list. Objects that are not ships are passed over and do not end a run.
void Selector::updateSquadCount(SelectionLists list)
{
    const Selection& members = m_lists[list];
    uint32_t count = 0;
    const Squadron* previous = nullptr;
    bool first = true;
    for (uint32_t i = 0; i < members.size(); ++i) {
        const Ship* ship = SelectorParts::ShipOf(members[i]);
        if (ship == nullptr)
            continue;
        // `first` is needed because `previous` starts as null: a leading ship without a squadron
        // would otherwise match it and not be counted.
        if (first || ship->getSquadron() != previous)
            ++count;
        first = false;
        previous = ship->getSquadron();
    }
    m_squadCounts[list] = count;
}

// Takes the type from the squadron of the first object under the mouse and adds the matching ships
// to the selection without clearing it. It does nothing unless that object is a controllable ship
// with a squadron and a viewer exists.
void Selector::selectAllShipsOnScreenOfType()
{
    Ent* over = getFirstMouseOver();
    if (over == nullptr || !selIsEntControllableShip(over) || g_pViewer == nullptr)
        return;
    const Squadron* squadron = static_cast<Ship*>(over)->getSquadron();
    if (squadron == nullptr)
        return;
    const uint32_t type = squadron->getShipTypeId();
    const Selection ships(1u << SF_Unwatched, g_pViewer->getRenderListType(EntType::Ship));
    // The whole view in screen fractions, so the coverage test below asks how much of the ship's
    // target lies on screen.
    const PrimRectangle screen{0.0f, 0.0f, 1.0f, 1.0f};
    Selection chosen(1u << SF_Unwatched);
    for (uint32_t i = 0; i < ships.size(); ++i) {
        Ship* ship = SelectorParts::ShipOf(ships[i]);
        if (ship == nullptr || !selIsEntSelectable(ship) || !selIsEntControllableShip(ship))
            continue;
        SelTarg* target = ships[i]->getSelTarg(0);
        // Coverage must exceed the threshold; equal is not enough. Written as a negated
        // greater-than, the test also drops a NaN.
        if (target == nullptr || !(target->intersectRect(screen, false) > selectorTwkSelectionAreaNeeded))
            continue;
        if (ship->getSquadron() != nullptr && ship->getSquadron()->getShipTypeId() == type)
            chosen.push_back(ship);
    }
    for (uint32_t i = 0; i < chosen.size(); ++i)
        addToSelected(chosen[i], false);
}

// ---- Hot-key groups ------------------------------------------------------------------------

Selection* Selector::getHotKeyGroup(int32_t group) { return ValidGroup(group) ? &m_lists[GroupList(group)] : nullptr; }

int32_t Selector::getCurrentGroup(const Ent* ent) const
{
    const Ship* ship = ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<const Ship*>(ent) : nullptr;
    return ship != nullptr ? ship->getDisplayedHotkeyGroup() : 0;
}

void Selector::SetCurrentGroup(Ent* ent, int32_t group)
{
    if (Ship* ship = SelectorParts::ShipOf(ent))
        ship->setDisplayedHotkeyGroup(group);
}

// Membership of other groups is kept, so an object can be in several at once. The current group of
// a ship simply becomes the latest one.
void Selector::addToHotKeyGroup(int32_t group, Ent* ent)
{
    if (!ValidGroup(group) || ent == nullptr)
        return;
    SetCurrentGroup(ent, group);
    ent->setInGroup(group, true);
    addToList(GroupList(group), ent);
    m_groupChanged[group - 1] = true;
}

void Selector::addToHotKeyGroup(int32_t group, const Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        addToHotKeyGroup(group, members[i]);
}

void Selector::removeFromHotKeyGroup(int32_t group, Ent* ent)
{
    if (!ValidGroup(group) || ent == nullptr || !removeFromList(GroupList(group), ent))
        return;
    m_groupChanged[group - 1] = true;
    ent->setInGroup(group, false);
    if (SelectorParts::ShipOf(ent) == nullptr)
        return;
    // The current group falls back to the lowest group still holding the ship, whichever group was
    // current before. A ship in groups 3, 5 and 9 that leaves 5 gets 3; one that leaves its last
    // group gets 0.
    int32_t lowest = 0;
    for (int32_t other = 1; other <= kHotKeyGroups && lowest == 0; ++other)
        if (other != group && m_lists[GroupList(other)].has(ent))
            lowest = other;
    SetCurrentGroup(ent, lowest);
}

void Selector::clearHotKeyGroup(int32_t group)
{
    Selection* members = getHotKeyGroup(group);
    // An already empty group returns here, so clearing it does not raise the changed flag.
    if (members == nullptr || members->empty())
        return;
    // Members leave one at a time through removeFromHotKeyGroup so that each gets its group mark
    // cleared and its current group recomputed. Emptying the list directly would skip both.
    while (!members->empty())
        removeFromHotKeyGroup(group, (*members)[0]);
    // The list is empty by now; this zeroes counters that did not return to 0 because a member's
    // category changed while it was in the group.
    clearList(GroupList(group));
    m_groupChanged[group - 1] = true;
}

void Selector::removeFromAllHotKeyGroups(Ent* ent)
{
    if (ent == nullptr)
        return;
    // Set to 0 once up front: after the loop no group is left, so the search for the lowest
    // remaining one is not needed.
    SetCurrentGroup(ent, 0);
    for (int32_t group = 1; group <= kHotKeyGroups; ++group) {
        ent->setInGroup(group, false);
        // Only groups that really held the object are flagged as changed, though its group mark is
        // cleared for all of them.
        if (removeFromList(GroupList(group), ent))
            m_groupChanged[group - 1] = true;
    }
}

void Selector::removeFromAllHotKeyGroups(const Selection& selection)
{
    const Selection members(1u << SF_Unwatched, selection);
    for (uint32_t i = 0; i < members.size(); ++i)
        removeFromAllHotKeyGroups(members[i]);
}

void Selector::selectHotKeyGroup(int32_t group)
{
    Selection* members = getHotKeyGroup(group);
    if (members == nullptr)
        return;
    addToSelected(*members, false);
    // Recalling a group makes it the current one for its ships, even for those last added to a
    // different group.
    for (uint32_t i = 0; i < members->size(); ++i)
        SetCurrentGroup((*members)[i], group);
}

bool Selector::hasHotKeyGroupChanged(int32_t group) const { return ValidGroup(group) && m_groupChanged[group - 1]; }

void Selector::clearHotKeyGroupChangedFlag(int32_t group)
{
    if (ValidGroup(group))
        m_groupChanged[group - 1] = false;
}

// ---- Group targets -------------------------------------------------------------------------

MetaSelTarg* Selector::getMetaSelTarg(uint32_t index) const
{
    // Entries past the count are pooled leftovers of earlier frames, so they give null even though
    // the objects exist.
    return index < m_numMetaSelTargs ? m_metaSelTargs[index].get() : nullptr;
}

void Selector::addMetaSelTarg(const Selection* members, const vector2& screen, float radius, float depth, uint32_t kind,
                              uint32_t priority)
{
    // The pool grows only when each target in it is in use: with 3 pooled and 2 taken, the third
    // is reused. Targets are held by pointer, so growing the vector does not move them and the
    // links kept by meshes stay good.
    if (m_numMetaSelTargs == m_metaSelTargs.size())
        m_metaSelTargs.push_back(std::make_unique<MetaSelTarg>());
    MetaSelTarg& target = *m_metaSelTargs[m_numMetaSelTargs++];
    target.setSelection(members);
    target.setScreenCentre(screen.x, screen.y);
    target.m_screenRadius = radius;
    target.m_depth = depth;
    target.m_kind = kind;
    target.m_priority = static_cast<float>(priority);
}

void Selector::clearMetaSelTargs()
{
    // Released targets stay allocated in the pool, and resetting the count makes them available to
    // addMetaSelTarg again.
    for (uint32_t i = m_numMetaSelTargs; i-- > 0;)
        m_metaSelTargs[i]->release();
    m_numMetaSelTargs = 0;
}

MetaSelTarg* Selector::findMouseOverMeta(float x, float y) const
{
    MetaSelTarg* best = nullptr;
    float bestDistance = FLT_MAX, bestPriority = 0.0f;
    const float aspect = SelectorParts::ViewAspect();
    for (uint32_t i = 0; i < m_numMetaSelTargs; ++i) {
        MetaSelTarg* target = m_metaSelTargs[i].get();
        if (!target->intersectPoint(x, y))
            continue;
        // Screen fractions are not square, so x is stretched by the aspect to be comparable with
        // y. At an aspect of 1.6, an offset of 0.1 in x weighs as much as 0.16 in y.
        const float dx = (target->screenX() - x) * aspect, dy = target->screenY() - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A later target wins only if it is strictly nearer and has at least the priority of the
        // best so far. Neither quality outweighs the other, so the order of the targets matters: a
        // near target of priority 1 does not displace a farther one of priority 5 found before it.
        if (distance < bestDistance && target->m_priority >= bestPriority) {
            best = target;
            bestDistance = distance;
            bestPriority = target->m_priority;
        }
    }
    return best;
}

// ---- Band box and group links, as each edition's picking uses them --------------------------

bool Selector::AcceptedByBits(const Ent* ent, uint32_t mask)
{
    struct Test {
        uint32_t bit;
        bool (*pass)(const Ent*);
    };
    static const Test tests[] = {{0x2, selIsEntCurrentPlayers}, {0x4, selIsEntAttackable},
                                 {0x8, selIsEntForceAttackable}, {0x100, selIsEntAttackable},
                                 {0x10, selIsEntFocusable},      {0x80, selIsLatchRepairable},
                                 {0x200, selIsShipMilitary}};
    // One passing test is enough. A mask of 0x12 accepts an object that is the local player's or
    // focusable; a mask of 0, or with none of the listed bits, accepts nothing.
    for (const Test& test : tests)
        if ((mask & test.bit) != 0 && test.pass(ent))
            return true;
    return false;
}

std::vector<Selector::EntWithPriority>& Selector::BandBoxScratch()
{
    // One buffer serves all callers and still holds the entries of the last use, so it has to be
    // cleared before refilling and must not be used by two callers at once.
    static std::vector<EntWithPriority> scored;
    return scored;
}

void Selector::GatherScored(const std::vector<EntWithPriority>& scored, float bestScore, bool shipsSeen, float share)
{
    for (const EntWithPriority& entry : scored) {
        const EntType kind = entry.ent->getEntType();
        if (shipsSeen && (kind == EntType::SubSystem || kind == EntType::Waypoint))
            continue;
        // An entry exactly at the limit stays: with a share of 0.5 and a best score of 8, a score
        // of 4 is kept and 3.9 dropped. A ship below the limit can still be swept in by a better
        // one, because addToSelecting brings its batch.
        if (share * bestScore > entry.priority)
            continue;
        addToSelecting(entry.ent);
    }
}

void Selector::LinkGroupMembers()
{
    for (uint32_t t = 0; t < m_numMetaSelTargs; ++t) {
        MetaSelTarg* target = m_metaSelTargs[t].get();
        const Selection& members = target->getSelection();
        for (uint32_t i = 0; i < members.size(); ++i) {
            EntWithMesh* mesh = members[i]->getEntMeshPtr();
            if (mesh == nullptr)
                continue;
            // The cast gives null both for an empty slot and for a target of another kind; in
            // either case the group target takes the slot.
            const auto* linked = dynamic_cast<const MetaSelTarg*>(mesh->getMetaSelTarg(0));
            // Strictly greater, so among equals the earlier target keeps the member: priorities 2,
            // 5, 5 leave it linked to the second. Links from the previous frame have to be gone by
            // now, or they would compete with the new targets.
            if (linked == nullptr || target->m_priority > linked->m_priority)
                mesh->setMetaSelTarg(0, target);
        }
    }
}
