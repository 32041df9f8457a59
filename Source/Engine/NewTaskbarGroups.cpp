// The taskbar's frame: the selection turned into groups for the ship buttons, the change test,
// and the panels (one ship, one subsystem, several groups).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// The family of the hardpoint a subsystem sits on (none without one).
int32_t GroupsFamilyOf(const SubSystem* subsystem)
{
    // The chain may break at any link, a null subsystem, a subsystem on no hardpoint or a
    // hardpoint without static data, so callers can pass what they have unchecked.
    const HardPoint* point = subsystem != nullptr ? subsystem->getHardPoint() : nullptr;
    const HardPointStatic* statics = point != nullptr ? point->getStatic() : nullptr;
    return statics != nullptr ? statics->m_family : SSF_None;
}

// Update leaves the diplomacy button's flashing alone during playback, neither starting nor
// stopping it.
bool TaskbarPlaybackNow() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Null until the main UI exists. Update then treats the selection as empty, and the control groups
// are left as they are.
Selector* GroupsSelector() { return MainUI::isCreated() ? &MainUI::i()->selector() : nullptr; }

// Copies an entry as a leaf: ids, squadron, batch and kind stay, the children go. The leaf keeps
// all that the grouping reads, so a group's children can themselves be passed through
// BuildGroupingFromSelection again.
NewTaskbar::ShipUISelectionData GroupsChildOf(const NewTaskbar::ShipUISelectionData& entry)
{
    NewTaskbar::ShipUISelectionData child = entry;
    child.m_children.clear();
    return child;
}

// Adds one child and exactly one id, so that m_ids[i] and the i-th child describe the same entry.
// Only the first id is taken because a snapshot entry holds one; an entry without ids gives 0 to
// keep the two lists the same length.
void GroupsAppend(NewTaskbar::ShipUISelectionData& group, const NewTaskbar::ShipUISelectionData& entry)
{
    group.m_children.push_back(GroupsChildOf(entry));
    group.m_ids.push_back(entry.m_ids.empty() ? 0u : entry.m_ids.front());
}

// Two entries outside any batch both hold null, and the first test keeps those from counting as
// one batch.
bool GroupsSameBatch(const NewTaskbar::ShipUISelectionData& a, const NewTaskbar::ShipUISelectionData& b)
{
    return a.m_batch != nullptr && a.m_batch == b.m_batch;
}

}  // namespace

// Puts each entry into the first group that accepts it, merges batches of one type, then opens a
// group that stands alone so the buttons show its members. A result of 0 from the first test
// leaves the list untouched, which is how a lone subsystem or a lone ship without a squadron stays
// shown; callers that need the number of groups should read the list's size.
int32_t NewTaskbar::BuildGroupingFromSelection(Grouping& list, bool mergeBatches, bool byStrikeGroup, bool byType,
                                               int32_t level, int32_t& mode)
{
    if (level > 1 || list.empty() || (list.size() == 1 && list.front().m_squadron == nullptr))
        return 0;
    // True only when the members of one strike group are being sorted by type. All of them share
    // the strike group then, so the branch that demands none would never match.
    const bool strict = byType && !byStrikeGroup;
    Grouping result;
    for (const ShipUISelectionData& e : list) {
        // Entries without a squadron, and batched ones whose batch has no health left, get no
        // button. This can empty the list even when it came in filled.
        if (e.m_squadron == nullptr || (e.m_batchHealth <= 0.0f && e.m_batched))
            continue;
        bool taken = false;
        // The tests run from strike group to type to batch and the first hit wins, so with
        // byStrikeGroup set, a squadron in a strike group joins its fellows there before its type
        // or batch is looked at.
        for (ShipUISelectionData& g : result) {
            if (byStrikeGroup && g.m_strikeGroup != nullptr && g.m_strikeGroup == e.m_strikeGroup) {
                GroupsAppend(g, e);
                // The group's kind tells whether one icon can stand for it. Squadrons of one type
                // and one batch keep it at KIND_Batch; a single, another type or another batch
                // turns it into KIND_StrikeGroup, and it stays that way. Two squadrons of batch A
                // followed by one of batch B give Batch, Batch, StrikeGroup.
                if (e.m_kind == KIND_Single || e.m_typeId != g.m_typeId)
                    g.m_kind = KIND_StrikeGroup;
                else if (e.m_batched && g.m_kind != KIND_StrikeGroup)
                    g.m_kind = GroupsSameBatch(e, g) ? KIND_Batch : KIND_StrikeGroup;
            } else if (byType && e.m_strikeGroup == nullptr && g.m_strikeGroup == nullptr &&
                       e.m_typeId == g.m_typeId && e.m_kind == KIND_Single) {
                // Batched squadrons of one type are not lumped here: their batches keep them
                // apart (below), so that two batches stay two groups and merge only beside
                // other groups.
                g.m_kind = KIND_SameType;
                GroupsAppend(g, e);
            } else if (strict && e.m_typeId == g.m_typeId && e.m_kind == KIND_Single) {
                // Reached for strike group members being sorted by type; m_strikeGroup is
                // deliberately not compared here.
                g.m_kind = KIND_SameType;
                GroupsAppend(g, e);
            } else if (mergeBatches && e.m_batched && GroupsSameBatch(e, g)) {
                GroupsAppend(g, e);
                g.m_kind = KIND_Batch;
            } else {
                continue;
            }
            taken = true;
            break;
        }
        if (!taken) {
            // A new group is a copy of its first entry with that entry also as its first child, so
            // ids and children match in number from the start and the group takes over the entry's
            // kind.
            ShipUISelectionData group = GroupsChildOf(e);
            group.m_children.push_back(GroupsChildOf(e));
            result.push_back(std::move(group));
        }
    }

    // Batches of one type merge, but only when something else is shown beside them.
    if (mergeBatches && result.size() >= 2) {
        // Groups that agree in kind and type are left apart. Two batches of one type alone remain
        // two buttons; with a frigate beside them the test fails and they merge below.
        const ShipUISelectionData& first = result.front();
        const bool allAlike = std::all_of(result.begin(), result.end(), [&](const ShipUISelectionData& g) {
            return g.m_kind == first.m_kind && g.m_typeId == first.m_typeId;
        });
        if (!allAlike) {
            // Folds each later batch of the same type into the first. With batch A of three
            // squadrons, batch B of two of the same type and a frigate, A ends with five ids,
            // KIND_Batches and a m_groupCount of 2, B is erased, and two groups remain.
            for (auto g = result.begin(); g != result.end(); ++g) {
                if (g->m_kind != KIND_Batch)
                    continue;
                // The iterator moves on either in the skip branch or through erase, never in both.
                // Erasing from a std::list leaves g valid, and g itself is never erased because h
                // starts behind it.
                for (auto h = std::next(g); h != result.end();) {
                    if (h->m_kind != KIND_Batch || h->m_typeId != g->m_typeId) {
                        ++h;
                        continue;
                    }
                    // Walks children and ids together so that they stay paired in the merged
                    // group; the end test covers a group with fewer children than ids.
                    auto child = h->m_children.begin();
                    for (size_t i = 0; i < h->m_ids.size(); ++i) {
                        if (child != h->m_children.end())
                            g->m_children.push_back(*child++);
                        g->m_ids.push_back(h->m_ids[i]);
                        g->m_kind = KIND_Batches;
                        g->m_merged = true;
                    }
                    ++g->m_groupCount;
                    h = result.erase(h);
                }
            }
        }
    }

    const size_t n = result.size();
    // A single button for the whole selection would say little, so a lone same-type or strike
    // group is opened into its members. A lone KIND_Batch is not opened and stays one button.
    if (n == 1 && result.front().m_ids.size() >= 2 &&
        (result.front().m_kind == KIND_SameType || result.front().m_kind == KIND_StrikeGroup)) {
        ShipUISelectionData& group = result.front();
        const bool sameType = group.m_kind == KIND_SameType;
        // The flags shrink on each call, and that is what ends the recursion, since the level is
        // passed on unchanged. Regrouping same-type members by type, or strike group members by
        // strike group, would form the same group again without end. Three single squadrons of one
        // type in one strike group pass through the strike group, then the type, and come out as
        // three groups.
        const int32_t inner = sameType ? BuildGroupingFromSelection(group.m_children, true, false, false, level, mode)
                                       : BuildGroupingFromSelection(group.m_children, true, false, true, level, mode);
        // Written after the inner call on purpose: the inner call may set the mode too, and the
        // outermost group has the last word. In the example of three squadrons the inner levels
        // write 5 and then 2, and the result is 5.
        mode = sameType ? 2 : 5;
        if (inner >= 2) {
            list = std::move(group.m_children);
            return inner;
        }
        if (inner == 1) {
            // The members make one group after all (the squadrons of one batch): that group,
            // with its own kind, stands for them.
            Grouping one = std::move(group.m_children);
            list = std::move(one);
            return 1;
        }
        // The inner call found nothing to show, so the group is kept unopened.
        list = std::move(result);
        return 1;
    }
    if (n >= 2) {
        // Null counts as agreement here, so mode 5 also results when no group has a strike group.
        // Code that wants the strike group must test the pointer as well, as
        // UpdateMultiShipSelectionUI does.
        StrikeGroup* strike = result.front().m_strikeGroup;
        if (std::all_of(result.begin(), result.end(),
                        [&](const ShipUISelectionData& g) { return g.m_strikeGroup == strike; }))
            mode = 5;
    }
    list = std::move(result);
    return static_cast<int32_t>(list.size());
}

// Compares groups position by position, and the ids with their order, so {1, 2} and {2, 1} differ.
// Health is left out because it is refreshed every frame; comparing it would rebuild the panels
// and shift the previous grouping with each hit taken.
bool NewTaskbar::GroupingsDiffer(const Grouping& a, const Grouping& b)
{
    if (a.size() != b.size())
        return true;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->m_typeId != y->m_typeId || x->m_own != y->m_own || x->m_ids != y->m_ids ||
            x->m_strikeGroup != y->m_strikeGroup)
            return true;
    return false;
}

// Turns the selection into one ungrouped entry per squadron, lone ship or lone subsystem, and
// resets every gathered flag first so that nothing survives from the last frame.
// BuildGroupingFromSelection is meant to run on the result.
void NewTaskbar::TakeSnapshot(const Selection& selection, bool own, bool allied, Grouping& out)
{
    out.clear();
    m_own = own;
    for (bool& flag : m_tactics)
        flag = false;
    for (bool& flag : m_stances)
        flag = false;
    m_canSplit = false;
    m_formationIndices.clear();
    m_deadCount = 0;
    // Counts every selected object, not the entries made from them, and stays 0 for a selection
    // that is not the player's own. Update compares it with the dead count to decide on the
    // command buttons.
    m_ownCount = own ? selection.count() : 0;
    const uint32_t count = selection.count();
    for (Ent* ent : selection) {
        if (ent == nullptr)
            continue;
        ShipUISelectionData entry;
        entry.m_own = own;
        entry.m_allied = !own && allied;
        entry.m_ids.push_back(ent->getID());
        if (ent->getEntType() == EntType::SubSystem) {
            auto* subsystem = static_cast<SubSystem*>(ent);
            // A subsystem gets an entry only when it is the sole selected object and its family is
            // not generic; selected along with others it is passed over.
            if (count != 1 || GroupsFamilyOf(subsystem) == SSF_Generic)
                continue;
            const SubSystemStatic* type = subsystem->getSubSystemStatic();
            entry.m_typeId = type != nullptr ? type->typeStringId : 0u;
            entry.m_kind = KIND_Single;
            out.push_back(std::move(entry));
            continue;
        }
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr)
            continue;
        Squadron* squadron = ship->getSquadron();
        // With several objects selected, the lead ship stands for its squadron, so five selected
        // fighters of one squadron make one entry. A ship selected alone is accepted even if it
        // does not lead.
        if (count > 1 && squadron != nullptr && squadron->getLeadShip() != ship)
            continue;
        const ShipStatic* type = ship->getShipStatic();
        entry.m_typeId = ship->getShipTypeId();
        entry.m_buildBatch = type != nullptr ? type->buildBatch : 0;
        // A build batch of 0 or 1 means the type is not batched, which makes the entry a
        // KIND_Single that can be lumped by type.
        entry.m_batched = entry.m_buildBatch > 1;
        entry.m_squadron = squadron;
        entry.m_kind = entry.m_batched ? KIND_Batch : KIND_Single;
        if (squadron != nullptr) {
            entry.m_strikeGroup = squadron->m_strikeGroup;
            entry.m_batch = squadron->m_batch;
            entry.m_batchHealth = squadron->getTotalHealth(true);
            if (squadron->getTotalHealth(false) <= 0.0f)
                ++m_deadCount;
            const uint32_t tactics = squadron->getTactics();
            // The range test guards the three-element array. The flags add up over the squadrons,
            // so a mixed selection can light more than one tactics button; the stances below work
            // alike.
            if (tactics <= 2)
                m_tactics[tactics] = true;
            const uint32_t stance = squadron->getStance();
            if (stance <= 2)
                m_stances[stance] = true;
            if (StrikeGroup* strike = squadron->m_strikeGroup) {
                // One strike group that can split is enough to enable the leave button.
                m_canSplit = m_canSplit || strike->canSplit();
                // An index of -1 stands for no formation and is not recorded. Each index is kept
                // once, however many squadrons share the formation.
                const int32_t index = strike->getFormation() != nullptr ? strike->getFormation()->m_index : -1;
                if (index >= 0 &&
                    std::find(m_formationIndices.begin(), m_formationIndices.end(), index) == m_formationIndices.end())
                    m_formationIndices.push_back(index);
            }
        }
        out.push_back(std::move(entry));
    }
}

// Picks the one of the three grouping slots that holds neither the shown nor the previous
// selection. At the start, with current 0, building 1 and previous 2, steps one and two hit taken
// slots and step three returns 1. At most two of the three are taken, so the loop always finds
// one.
int32_t NewTaskbar::NextBuildingIndex()
{
    for (int32_t step = 1; step <= 3; ++step) {
        const int32_t index = (m_building + step) % 3;
        if (index != m_current && index != m_previous)
            return index;
    }
    return m_building;
}

// Runs the frame in a fixed order: the new grouping is built in a free slot, compared with the
// shown one and swapped in if it differs, and only then do the buttons and panels read it through
// currentGrouping. Steps moved above the swap would work on the old selection.
void NewTaskbar::Update(unsigned int ms)
{
    bool forceChange = false;
    // 1. The profile's phase, once the screens are no longer a saved configuration.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (m_applyProfilePhase && screens != nullptr && screens->StateDepth() == 0) {
        // Cleared before the profile is asked, so the restore is tried once, even when there is no
        // profile. SetIgnoreProfilePhase arms it again.
        m_applyProfilePhase = false;
        if (s_profile.hasProfile != nullptr && s_profile.hasProfile()) {
            if (m_ignoreProfilePhase) {
                // The phase is applied without saving, so ignoring the profile does not overwrite
                // what it holds. forceChange then makes the panels rebuild even if the selection
                // is the same.
                SetPhase(0, false);
                forceChange = true;
            } else if (s_profile.phase != nullptr) {
                SetPhase(s_profile.phase(), false);
            }
        }
    }
    // 2. The rest only while shown.
    if (!IsActive())
        return;
    Selector* selector = GroupsSelector();
    const Player* player = MainUI::isCreated() ? MainUI::i()->impl().getCurrentPlayer() : nullptr;
    // 3. The formation buttons follow the player's race.
    const int32_t race = player != nullptr ? static_cast<int32_t>(player->m_raceID) : 0;
    // m_sgfRace starts at -1 while a missing player counts as race 0, so the first pass fills the
    // buttons in either case.
    if (race != m_sgfRace && m_cloneSGF != nullptr) {
        if (InterfaceElement* parent = m_cloneSGF->GetParent()) {
            // The old buttons are collected first because removing a child while walking the
            // parent's list would disturb the loop. Only children marked "sgf" go; each is
            // detached before it is deleted.
            std::vector<InterfaceElement*> old;
            for (InterfaceElement* child : parent->GetChildren())
                if (child->m_customDataString == "sgf")
                    old.push_back(child);
            for (InterfaceElement* child : old) {
                parent->RemoveChildR(child);
                delete child;
            }
        }
        FillSGFs(race);
    }
    // 4. Ctrl let go: the highlighted groups become the selection.
    if (!s_keyHeld(0x11) && !m_highlighted.empty() && selector != nullptr) {
        // Both selections are emptied first because the next call only adds. The highlight list is
        // cleared last, as it is the source of the new selection, and its being empty keeps this
        // block from running again next frame.
        selector->clearSelected();
        selector->clearSelectedUncontrollable();
        AddShipListToSelection(m_highlighted);
        for (NewButton* button : m_shipButtons)
            button->Deselect();
        m_highlighted.clear();
    }
    // 5-6. The grouping of this frame against the one shown.
    m_building = NextBuildingIndex();
    // The shown grouping stays intact in its own slot while this one is filled, which is what
    // makes the comparison below possible.
    Grouping& building = m_groupings[m_building];
    // The grouping writes the mode in some cases only, so it has to start from 0 each frame.
    m_groupingMode = 0;
    if (selector != nullptr) {
        // The player's own selection takes precedence; the look-only selection is shown only when
        // there is none, after objects no longer visible have been dropped from it.
        if (!selector->getSelected().empty()) {
            TakeSnapshot(selector->getSelected(), true, false, building);
        } else {
            selector->removeNonVisibleEnt(Selector::SL_SelectedUncontrollable);
            const Selection& others = selector->getSelectedUncontrollable();
            TakeSnapshot(others, false, others.areAnyElements(&selIsEntAlly), building);
        }
    } else {
        building.clear();
    }
    // The result is ignored because the list itself holds the groups. Without a main UI, grouping
    // by strike group counts as switched on.
    BuildGroupingFromSelection(building, true,
                               !MainUI::isCreated() || MainUI::i()->impl().m_switches.groupSelectionByStrikegroup, true,
                               0, m_groupingMode);
    const bool changed = forceChange || GroupingsDiffer(building, m_groupings[m_current]);
    if (changed) {
        // The shown slot becomes the previous one before the new one takes its place; in the other
        // order the previous selection would be lost. PanelsOnChange reads the current grouping
        // and so must follow both.
        m_previous = m_current;
        m_current = m_building;
        PanelsOnChange();
    }
    // 7. Tactics, stance and formation buttons.
    UpdateTacticsAndFormations();
    // 8. The panels.
    UpdateSelectionUI(changed);
    // 9. Paging.
    const int32_t buttons = shipButtonCount();
    const int32_t groups = static_cast<int32_t>(currentGrouping().size());
    // Groups may have vanished since the last frame, so the offset is clamped before the arrows
    // are judged by it. With 12 buttons and 20 groups, offset 0 shows only the next arrow and
    // offset 8 only the previous one, as 8 + 12 is not below 20.
    m_offset = ClampOffset(m_offset, buttons, groups);
    SetButtonVisible(TB_ShipNext, m_offset + buttons < groups);
    SetButtonVisible(TB_ShipPrev, m_offset > 0);
    // 10. The command buttons, unless nothing of the player's own (alive) is selected.
    if (m_commandButtons != nullptr) {
        if (m_deadCount == m_ownCount) {
            m_commandButtons->SetVisible(false);
        } else {
            m_commandButtons->SetVisible(true);
            if (MainUI::isCreated())
                m_shipUIInfoList = MainUI::i()->shipUIInfoList();
            if (m_shipUIInfoList != nullptr)
                m_shipUIInfoList->SetStateOfInfoButtons();
        }
    }
    // 11. Back to the previous selection.
    if (NewButton* back = m_menuButtons[TB_ShipBack])
        back->SetEnabled(m_current != m_previous);
    // 12. Diplomacy: flashing while alliance requests wait.
    if (NewButton* diplomacy = m_menuButtons[TB_Diplomacy]; diplomacy != nullptr && !TaskbarPlaybackNow()) {
        if (DiplomacyRequestsWaiting()) {
            // The timer is reset only when a flash begins; resetting it every frame while requests
            // wait would hold the flash at its start.
            if (diplomacy->m_flashCount == 0)
                diplomacy->m_flashTimer = 0;
            diplomacy->m_flashCount = -1;
        } else if (diplomacy->m_flashCount != 0) {
            diplomacy->StopFlash();
        }
    }
    // 13. Control groups.
    UpdateControlGroups();
    // 14. The sensors button follows the sensors view.
    if (NewButton* sensors = m_menuButtons[TB_Sensors]) {
        const bool on = MainUI::isCreated() && SensorsManager::isEnabled();
        if (sensors->IsPressed() != on)
            sensors->SetPressed(on);
    }
    // 15. The screen's own update.
    NewUIScreen::Update(ms);
}

// Groups are numbered from 1 to 20 while the button array starts at 0. A group's changed flag is
// cleared as soon as it has been handled, so that one change flashes once, and this happens even
// if the group has no button.
void NewTaskbar::UpdateControlGroups()
{
    Selector* selector = GroupsSelector();
    if (selector == nullptr)
        return;
    for (int32_t g = 1; g <= 20; ++g) {
        NewButton* button = m_groupButtons[g - 1];
        const Selection* members = selector->getHotKeyGroup(g);
        const bool filled = members != nullptr && !members->empty();
        if (button != nullptr) {
            button->SetPressed(filled);
            button->SetEnabled(filled);
        }
        if (selector->hasHotKeyGroupChanged(g)) {
            FlashOnce(button);
            selector->clearHotKeyGroupChangedFlag(g);
        }
    }
}

void NewTaskbar::UpdateTacticsAndFormations()
{
    const bool show = !currentGrouping().empty() && m_own;
    // Buttons 0 to 2 show the tactics and 3 to 5 the stances, so button 4 reads m_stances[1]. For
    // a selection that is empty or not the player's own, all of them are released.
    for (int32_t i = 0; i < 6; ++i)
        if (m_tacticsButtons[i] != nullptr)
            m_tacticsButtons[i]->SetPressed(show && (i < 3 ? m_tactics[i] : m_stances[i - 3]));
    if (m_leaveButton != nullptr)
        m_leaveButton->SetEnabled(m_canSplit);
    if (m_formationPanel != nullptr)
        for (InterfaceElement* child : m_formationPanel->GetChildren()) {
            // Children that are not buttons, or whose m_customData3 is negative, carry no
            // formation index and are skipped. Several can be pressed at once if the selected
            // strike groups differ in formation.
            auto* button = dynamic_cast<NewButton*>(child);
            if (button == nullptr || button->m_customData3 < 0)
                continue;
            button->SetPressed(std::find(m_formationIndices.begin(), m_formationIndices.end(),
                                         button->m_customData3) != m_formationIndices.end());
        }
}

// Sets which panels are visible and enabled for the current grouping; their contents are filled
// afterwards by UpdateSelectionUI. It runs only on a change, so whatever must follow the game each
// frame does not belong here.
void NewTaskbar::PanelsOnChange()
{
    const Grouping& groups = currentGrouping();
    if (m_selectionMaster != nullptr)
        m_selectionMaster->SetVisible(!groups.empty());
    bool subsystem = false;
    if (groups.size() == 1) {
        // The group holds an id, not a pointer, and the object may be gone by now. In that case
        // both the single-ship and the subsystem panel stay hidden.
        Ent* ent = groups.front().m_ids.empty() ? nullptr : EntID(groups.front().m_ids.front()).getEntPtr();
        subsystem = ent != nullptr && ent->getEntType() == EntType::SubSystem;
        if (m_unitMulti != nullptr)
            m_unitMulti->SetVisible(false);
        if (m_unitSubsystem != nullptr)
            m_unitSubsystem->SetVisible(subsystem);
        if (m_unitSingle != nullptr)
            m_unitSingle->SetVisible(ent != nullptr && ent->getShipPtr() != nullptr);
        // Health bar and name are shown again here because UpdateMultiShipSelectionUI hides them
        // for several groups.
        if (m_unitHealth != nullptr)
            m_unitHealth->SetVisible(true);
        if (m_unitName != nullptr)
            m_unitName->SetVisible(true);
    } else {
        // This branch also serves the empty selection, for which all three panels are hidden.
        if (m_unitMulti != nullptr)
            m_unitMulti->SetVisible(groups.size() > 1);
        if (m_unitSubsystem != nullptr)
            m_unitSubsystem->SetVisible(false);
        if (m_unitSingle != nullptr)
            m_unitSingle->SetVisible(false);
    }
    if (m_own) {
        if (m_tacticsPanel != nullptr)
            m_tacticsPanel->SetEnabled(!subsystem);
        if (subsystem)
            m_canSplit = false;
        // Formations need at least two squadrons. Several groups prove that; a single group counts
        // if it is batched and more than one object is selected. The leave button is exempted
        // because m_canSplit governs it.
        const bool batched = groups.size() == 1 && groups.front().m_batched && m_ownCount > 1;
        HELP_FormationsEnable(m_formationPanel, groups.size() >= 2 || batched, m_leaveButton);
    } else {
        if (m_tacticsPanel != nullptr)
            m_tacticsPanel->SetEnabled(false);
        m_canSplit = false;
        HELP_FormationsEnable(m_formationPanel, false, m_leaveButton);
    }
}

// Resolves the id anew each frame and does nothing if the object no longer exists. An empty
// grouping needs no work either, as PanelsOnChange has already hidden the panels.
void NewTaskbar::UpdateSelectionUI(bool changed)
{
    const Grouping& groups = currentGrouping();
    if (groups.size() == 1) {
        Ent* ent = groups.front().m_ids.empty() ? nullptr : EntID(groups.front().m_ids.front()).getEntPtr();
        if (ent == nullptr)
            return;
        if (Ship* ship = ent->getShipPtr())
            UpdateSingleShipSelectionUI(ship, changed);
        else if (ent->getEntType() == EntType::SubSystem)
            UpdateSubsystemSelectionUI(static_cast<SubSystem*>(ent), changed);
    } else if (groups.size() >= 2) {
        UpdateMultiShipSelectionUI(changed);
    }
}

namespace {

// Sets the text on either kind of element that can carry one. A null element fails both casts and
// is ignored, so the result of a lookup by name can be passed in directly.
void GroupsSetLabel(InterfaceElement* element, const wchar_t* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text, true);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text, true);
}

void GroupsSetNumber(InterfaceElement* element, long value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%ld", value);
    GroupsSetLabel(element, text);
}

float GroupsMultiplier(const Ship* ship, int32_t kind)
{
    return ship->getMultiplierContainer().getResearchMultiplier(static_cast<MultiplierType>(kind));
}

}  // namespace

// Names, icon and the bar's range are written only on a change, while health, count, ratings and
// subsystem slots are refreshed every frame. The main UI must exist and the current grouping must
// not be empty.
void NewTaskbar::UpdateSingleShipSelectionUI(Ship* ship, bool changed)
{
    const ShipUISelectionData& group = currentGrouping().front();
    const ShipStatic* type = ship->getShipStatic();
    const bool own = selIsEntControllableShip(ship) || ship->getPlayerOwner() == MainUI::i()->impl().getCurrentPlayer();
    const bool allied = selIsEntAlly(ship);
    InterfaceElement* single = m_unitSingle;
    // Gives null when the panel itself is missing, so the lookups below need no test of their own
    // for it.
    auto child = [single](const char* name) { return single != nullptr ? single->FindNamedElement(name) : nullptr; };
    if (changed && type != nullptr) {
        GroupsSetLabel(m_unitName, type->displayedName.c_str());
        GroupsSetLabel(child("unitrole"), type->entDescription.c_str());
        if (InterfaceElement* icon = child("unitIcon")) {
            if (ShipIcons* icons = ShipIcons::i())
                icon->m_backgroundGraphic = icons->GetShipIcon(ship->getShipTypeId());
            icon->m_backgroundGraphicColor = Color_4b{255, 255, 255, 255};
        }
        if (m_unitHealth != nullptr) {
            m_unitHealth->m_min = 0;
            // The range covers the whole squadron, matching GetSquadHealth below; mixing squadron
            // and ship values would make the bar's fraction meaningless.
            m_unitHealth->m_max = static_cast<int32_t>(GetSquadMaxHealthValue(ship));
        }
        if (InterfaceElement* count = child("singleSelectionCount"))
            count->SetVisible(group.m_buildBatch >= 2);
    }
    if (InterfaceElement* count = child("singleSelectionCount")) {
        if (group.m_buildBatch >= 2) {
            wchar_t text[32];
            // Three selected squadrons of a batch of five read "3/5"; once no health is left the
            // first number becomes 0.
            const long shown = GetSquadHealth(ship) > 0.0f ? static_cast<long>(group.m_ids.size()) : 0;
            swprintf(text, 32, L"%ld/%d", shown, group.m_buildBatch);
            GroupsSetLabel(count, text);
        }
    }
    if (m_unitHealth != nullptr) {
        m_unitHealth->SetProgress(static_cast<int>(GetSquadHealth(ship)));
        SetHealthBarColors(m_unitHealth, own, allied);
    }
    // Rounded up, so that a small but real value is not shown as 0: 12.1 becomes 13.
    GroupsSetNumber(child("unitattackdamage"),
              static_cast<long>(std::ceil(GroupsMultiplier(ship, 7) * ship->getPerSecondDamageRating())));
    if (type != nullptr) {
        const float velocity = ITweak::VelocityMultiplier();
        GroupsSetNumber(child("unitmaxspeed"), static_cast<long>(std::ceil(type->mainEngineMaxSpeed * velocity *
                                                                     GroupsMultiplier(ship, 19) * GroupsMultiplier(ship, 2))));
    }
    // The element named "unitshields" receives the maximum health of the squadron or ship.
    GroupsSetNumber(child("unitshields"), static_cast<long>(GetSquadMaxHealthValue(ship)));
    // Subsystem slots.
    InterfaceElement* slots = child("subsystems");
    if (type == nullptr || type->hardPoints.empty()) {
        if (slots != nullptr)
            slots->SetVisible(false);
        return;
    }
    if (slots != nullptr)
        slots->SetVisible(true);
    int32_t restricted = type->nbRestrictedHardpoints;
    // Runs from the last slot to the first so that the restricted slots hidden are the last empty
    // generic ones. With five empty generic slots and two restricted, slots 4 and 3 vanish and 0
    // to 2 stay visible but disabled.
    for (size_t j = m_subsystemButtons.size(); j-- > 0;) {
        NewButton* button = m_subsystemButtons[j];
        if (j >= type->hardPoints.size()) {
            button->SetVisible(false);
            continue;
        }
        const HardPointStatic& slot = *type->hardPoints[j];
        SubSystem* subsystem = ship->getSubSystem(slot.m_name.c_str());
        const SubSystemStatic* subType = subsystem != nullptr ? subsystem->getSubSystemStatic() : nullptr;
        // A fitted subsystem whose type has no icon is hidden altogether; an empty slot has no
        // type and goes on.
        if (subsystem != nullptr && subType != nullptr && !subType->hasIcon) {
            button->SetVisible(false);
            continue;
        }
        button->SetVisible(true);
        // The button carries the ship's id and the slot's index, which together identify the slot
        // it stands for.
        button->m_customData = ship->getID();
        button->m_customData2 = static_cast<uint32_t>(j);
        const char* templateName = slot.m_family == SSF_Generic   ? "subsystem_generic"
                                   : slot.m_family == SSF_Sensors ? "subsystem_sensor"
                                   : slot.m_family == SSF_Innate  ? "subsystem_innate"
                                                                  : "subsystem_production";
        // Graphics and the default tip come from a template element for the slot's family, with
        // production as the fallback for any other family. A fitted subsystem replaces the tip
        // with its own name further down, so this copy has to come first.
        if (auto* look = dynamic_cast<NewButton*>(child(templateName))) {
            button->m_backgroundGraphic = look->m_backgroundGraphic;
            button->m_overGraphic = look->m_overGraphic;
            button->m_pressedGraphic = look->m_pressedGraphic;
            button->m_backgroundGraphic2 = look->m_backgroundGraphic2;
            button->m_helpTips[0] = look->m_helpTips[0];
        }
        InterfaceElement* icon = button->FindNamedElement("icon");
        if (icon == nullptr)
            continue;
        if (subsystem != nullptr) {
            if (ShipIcons* icons = ShipIcons::i())
                icon->m_backgroundGraphic = icons->GetShipSmallIcon(subType != nullptr ? subType->identifier : 0u);
            button->SetEnabled(true);
            if (subType != nullptr)
                button->m_helpTips[0] = subType->displayedName;
        } else if (restricted > 0 && slot.m_family == SSF_Generic) {
            --restricted;
            button->SetVisible(false);
        } else {
            icon->m_backgroundGraphic.reset();
            button->SetEnabled(false);
        }
    }
}

void NewTaskbar::UpdateSubsystemSelectionUI(SubSystem* subsystem, bool changed)
{
    // Mirrors the snapshot, which makes no entry for generic subsystems either.
    if (GroupsFamilyOf(subsystem) == SSF_Generic)
        return;
    const SubSystemStatic* type = subsystem->getSubSystemStatic();
    if (changed && type != nullptr) {
        GroupsSetLabel(m_unitName, type->displayedName.c_str());
        if (m_unitSubsystem != nullptr) {
            GroupsSetLabel(m_unitSubsystem->FindNamedElement("SubsystemUnitRole"), type->entDescription.c_str());
            if (InterfaceElement* icon = m_unitSubsystem->FindNamedElement("subsystemIcon"))
                if (ShipIcons* icons = ShipIcons::i())
                    icon->m_backgroundGraphic = icons->GetShipIcon(type->identifier);
        }
        if (m_unitHealth != nullptr) {
            m_unitHealth->m_min = 0;
            m_unitHealth->m_max = static_cast<int32_t>(subsystem->getMaxHealth());
        }
    }
    if (m_unitHealth != nullptr) {
        m_unitHealth->SetProgress(static_cast<int>(subsystem->getCurrentHealth()));
        SetHealthBarColors(m_unitHealth, selIsEntControllableSubSystem(subsystem), selIsEntAlly(subsystem));
    }
}

// Works in two passes. On a change the groups from m_offset on are assigned to buttons and the
// spare buttons hidden; every frame the second pass refreshes health and highlight of the same
// buttons. Both must map group to button alike: button index is group index minus m_offset.
void NewTaskbar::UpdateMultiShipSelectionUI(bool changed)
{
    const Grouping& groups = currentGrouping();
    const int32_t n = shipButtonCount();
    const int32_t m = static_cast<int32_t>(groups.size());
    if (changed) {
        if (m_unitHealth != nullptr)
            m_unitHealth->SetVisible(false);
        const StrikeGroup* strike = groups.empty() ? nullptr : groups.front().m_strikeGroup;
        if (m_unitName != nullptr) {
            // Mode 5 alone is not enough, since it also occurs without a strike group; the title
            // needs an actual formation.
            const bool named = m_groupingMode == 5 && strike != nullptr && strike->getFormation() != nullptr;
            m_unitName->SetVisible(named);
            if (named)
                m_unitName->SetText(strike->getFormation()->m_title.empty()
                                        ? Localizer::String2LocString(strike->getFormation()->getName()).c_str()
                                        : strike->getFormation()->m_title.c_str(),
                                    true);
        }
        float scale = 1.0f;
        int32_t arrange = 4;
        ButtonScaleFor(n, m, scale, arrange);
        int32_t j = 0;
        int32_t k = 0;
        for (const ShipUISelectionData& group : groups) {
            // The index is raised as it is tested, so below this point k is one past the group.
            // With an offset of 8 the first button shown stores 9 - 1 = 8, the group's index in
            // the whole grouping rather than on the page.
            if (k++ < m_offset)
                continue;
            if (j >= n)
                break;
            NewButton* button = m_shipButtons[j++];
            button->SetEnabled(true);
            button->SetVisible(true);
            button->m_customData = static_cast<uint64_t>(k - 1);
            const EntStatic* type = Qv2Identify::GetStatic(group.m_typeId);
            if (type != nullptr)
                button->m_helpTips[0] = type->displayedName;
            button->SetScale(scale);
            if (InterfaceElement* icon = button->FindNamedElement("shipIcon")) {
                icon->SetVisible(true);
                if (group.m_kind != KIND_StrikeGroup && ShipIcons::i() != nullptr)
                    icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(group.m_typeId);
                if (InterfaceElement* health = button->FindNamedElement("shipHealth")) {
                    health->SetVisible(group.m_kind != KIND_StrikeGroup);
                    if (auto* bar = dynamic_cast<ProgressBar*>(health)) {
                        bar->m_min = 0;
                        // Copied because GetShipListMaxHealth takes a non-const reference and the
                        // grouping is const here.
                        std::vector<uint32_t> ids = group.m_ids;
                        bar->m_max = static_cast<int32_t>(GetShipListMaxHealth(ids));
                    }
                }
            }
            if (type != nullptr)
                GroupsSetLabel(button->FindNamedElement("shipName"), type->displayedName.c_str());
            if (InterfaceElement* count = button->FindNamedElement("shipCount")) {
                const int32_t c = static_cast<int32_t>(group.m_ids.size());
                if (c <= 1 && !group.m_batched) {
                    count->SetVisible(false);
                } else {
                    wchar_t text[64];
                    // A batch not merged with others reads as a fraction, "3/5" for three
                    // squadrons of a five-squadron batch. Merged batches show how many batches
                    // they are, so two merged ones give 2 however many squadrons they hold. Other
                    // groups show their number of ids.
                    if (group.m_batched && c <= group.m_buildBatch && !group.m_merged)
                        swprintf(text, 64, L"%d/%d", c, group.m_buildBatch);
                    else
                        FormatCheckedInto(text, 64, m_fstringShipCount.empty() ? L"%d" : m_fstringShipCount.c_str(),
                                          {group.m_kind == KIND_Batches ? group.m_groupCount : c}, GetFileName().c_str(),
                                          "fstringShipCount");
                    GroupsSetLabel(count, text);
                    count->SetVisible(true);
                }
            }
        }
        if (m_unitMulti != nullptr)
            m_unitMulti->m_customData3 = arrange;
        for (; j < n; ++j) {
            NewButton* button = m_shipButtons[j];
            button->SetPressed(false);
            button->SetEnabled(false);
            button->SetVisible(false);
            if (InterfaceElement* icon = button->FindNamedElement("shipIcon"))
                icon->SetVisible(false);
        }
        if (m_selectionMaster != nullptr)
            m_selectionMaster->AddLayoutStatus(3);
    }
    // Every frame: health and highlight of the groups shown.
    int32_t k = 0;
    for (const ShipUISelectionData& group : groups) {
        if (k < m_offset) {
            ++k;
            continue;
        }
        const int32_t j = k - m_offset;
        ++k;
        if (j >= n)
            break;
        NewButton* button = m_shipButtons[j];
        if (group.m_kind != KIND_StrikeGroup && button->FindNamedElement("shipIcon") != nullptr) {
            if (auto* bar = dynamic_cast<ProgressBar*>(button->FindNamedElement("shipHealth"))) {
                float health = 0.0f;
                // Objects that no longer exist add nothing. The sum is cut to a whole number once
                // at the end, so fractions are not lost per ship.
                for (uint32_t id : group.m_ids)
                    if (Ent* ent = EntID(id).getEntPtr())
                        health += GetSquadHealth(ent);
                bar->SetProgress(static_cast<int>(health));
                SetHealthBarColors(bar, group.m_own, group.m_allied);
            }
        }
        // One highlighted id is enough to select the button. Nothing here deselects it; Update
        // does that for all ship buttons when Ctrl is let go.
        if (!m_highlighted.empty() &&
            std::any_of(group.m_ids.begin(), group.m_ids.end(), [&](uint32_t id) {
                return std::find(m_highlighted.begin(), m_highlighted.end(), id) != m_highlighted.end();
            }))
            button->Select();
    }
}

// For a ship in a squadron this is the squadron's total, for anything else the object's own
// maximum, and 0 for null. GetSquadHealth chooses by the same test, which keeps a bar's progress
// and range comparable.
float GetSquadMaxHealthValue(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship != nullptr && ship->getSquadron() != nullptr)
        return ship->getSquadron()->getTotalMaxHealth(true);
    return ent != nullptr ? ent->getMaxHealth() : 0.0f;
}

float GetSquadHealth(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship != nullptr && ship->getSquadron() != nullptr)
        return ship->getSquadron()->getTotalHealth(true);
    return ent != nullptr ? ent->getCurrentHealth() : 0.0f;
}

float GetShipListMaxHealth(std::vector<uint32_t>& ids)
{
    float total = 0.0f;
    for (uint32_t id : ids)
        if (Ent* ent = EntID(id).getEntPtr())
            total += GetSquadMaxHealthValue(ent);
    return total;
}

}  // namespace UI
