/*
 * Keeps an ordered vector of squadrons in step with the squadrons' own back pointers to the list,
 * the observers and the save data. Outside a restore, additions run through InsertAt, and removals
 * through erase, which has Take unregister the squadron before the observers hear of it.
 * Whole-batch calls collect the relatives first and then recurse one level. After a restore,
 * postRestore has to run to rebuild the back pointers. The second half turns filter names into
 * SquadronFilterType values and lets a squadron test itself against one.
 */
#include "Source/Engine/SquadronList.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Assist/ObserverWalk.h"

// `flag` is a bit number, not a mask: SL_Transient is 0, so m_flags becomes 1. The default
// constructor leaves 0, which is a list that registers itself.
SquadronList::SquadronList(SL_Flags flag) : m_flags(1u << flag) {}

// Emptying goes through erase, so each squadron drops its pointer to this list before the memory
// goes. Observers still hear these removals, so they must outlive the list or leave it earlier.
SquadronList::~SquadronList()
{
    clear();
    m_observers.clear();
}

void SquadronList::Insert(Squadron* squadron) { InsertAt(m_list.size(), squadron); }

void SquadronList::InsertAt(size_t index, Squadron* squadron)
{
    // An index past the end is clamped and so appends.
    m_list.insert(m_list.begin() + static_cast<ptrdiff_t>(std::min(index, m_list.size())), squadron);
    if (!transient())
        squadron->m_lists.push_back(this);
    // The squadron is already in the list and registered here, so an observer can look it up. The
    // size is read at each step, so an observer added by a callback is told too.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->Notify_Insertion(squadron);
}

// `index` must be below size(). Taking 1 from [A, B, C, D] leaves [A, D, C]: no elements are
// shifted, but the order changes.
Squadron* SquadronList::Take(size_t index)
{
    Squadron* squadron = m_list[index];
    m_list[index] = m_list.back();
    m_list.pop_back();
    if (!transient()) {
        // The squadron's most recent registration of this list goes.
        std::vector<SquadronList*>& lists = squadron->m_lists;
        // One registration goes per entry taken, so a squadron inserted twice through
        // push_back_no_find stays registered until its second entry leaves.
        for (size_t i = lists.size(); i-- > 0;) {
            if (lists[i] == this) {
                lists[i] = lists.back();
                lists.pop_back();
                break;
            }
        }
    }
    return squadron;
}

void SquadronList::NotifyRemoval(Squadron* squadron)
{
    Assist::NotifyEachObserver(m_observers, [&](Observer* observer) { observer->Notify_Removal(squadron); });
}

// `out` is a copy, so callers can change the list while walking it, and it is emptied even when
// there is no batch. A squadron with several ships in the batch appears several times; has() keeps
// the adders from inserting it twice.
void SquadronList::BatchRelatives(const Squadron* squadron, std::vector<Squadron*>& out)
{
    out.clear();
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr)
        return;
    for (uint32_t i = 0; i < batch->m_count; ++i) {
        const Ship* ship = batch->m_ships[i];
        Squadron* relative = ship != nullptr ? ship->getSquadron() : nullptr;
        if (relative != nullptr && relative != squadron)
            out.push_back(relative);
    }
}

void SquadronList::push_back(Squadron* squadron, bool wholeBatch)
{
    if (squadron == nullptr)
        return;
    if (!has(squadron))
        Insert(squadron);
    if (!wholeBatch)
        return;
    std::vector<Squadron*> relatives;
    BatchRelatives(squadron, relatives);
    // Relatives are added with wholeBatch off; otherwise two squadrons of one batch would call
    // each other without end.
    for (Squadron* relative : relatives)
        push_back(relative, false);
}

void SquadronList::push_back_batch_order(Squadron* squadron, bool wholeBatch)
{
    if (squadron == nullptr)
        return;
    if (!has(squadron)) {
        size_t at = m_list.size();
        // Without a batch the walk is skipped and the squadron is appended, even if its strike
        // group is already in the list.
        if (squadron->m_batch != nullptr) {
            bool groupRun = false;
            bool batchRun = false;
            // The runs are updated after the test, so a squadron cannot end the run it starts.
            // Example: A and B share the new squadron's group and batch, C neither. In [A, B, C],
            // A starts both runs, B continues them and C ends them at i = 2, giving [A, B, new,
            // C].
            for (size_t i = 0; i < m_list.size(); ++i) {
                const Squadron* other = m_list[i];
                const bool sameGroup = other->m_strikeGroup == squadron->m_strikeGroup;
                const bool sameBatch = other->m_batch == squadron->m_batch;
                // At each squadron the strike-group run is tested first, then the batch run.
                if ((groupRun && !sameGroup) || (batchRun && !sameBatch)) {
                    at = i;
                    break;
                }
                groupRun = groupRun || sameGroup;
                batchRun = batchRun || sameBatch;
            }
        }
        InsertAt(at, squadron);
    }
    if (!wholeBatch)
        return;
    std::vector<Squadron*> relatives;
    BatchRelatives(squadron, relatives);
    // Each relative is placed by its own walk, which already sees the ones inserted before it.
    for (Squadron* relative : relatives)
        push_back_batch_order(relative, false);
}

// A squadron already held gets a second entry and a second registration, so this suits callers
// that know it is absent or, like the copies, want the same entries.
void SquadronList::push_back_no_find(Squadron* squadron) { Insert(squadron); }

// Squadrons already held are passed over, so appending a list to itself changes nothing and does
// not grow the vector being walked.
void SquadronList::append(const SquadronList& other)
{
    for (Squadron* squadron : other.m_list)
        push_back(squadron, false);
}

// Adds to what the list already holds. Several ships of one squadron give one entry, at the place
// of the first. The type test has to come before the cast to Ship.
void SquadronList::convert(const Selection& selection)
{
    for (Ent* ent : selection) {
        if (ent != nullptr && ent->getEntType() == EntType::Ship) {
            if (Squadron* squadron = static_cast<Ship*>(ent)->getSquadron())
                push_back(squadron, false);
        }
    }
}

SquadronList::iterator SquadronList::erase(iterator it, bool wholeBatch)
{
    Squadron* squadron = *it;
    if (wholeBatch && squadron->m_batch != nullptr) {
        std::vector<Squadron*> relatives;
        BatchRelatives(squadron, relatives);
        for (Squadron* relative : relatives)
            remove(relative, false);
        // Removing the relatives moved last elements into the gaps, so `it` may now point at
        // another squadron or past the end; the position is looked up afresh.
        const auto again = std::find(m_list.begin(), m_list.end(), squadron);
        if (again == m_list.end()) {
            NotifyRemoval(squadron);
            return m_list.end();
        }
        it = again;
    }
    // Kept as an index because the removal and changes made by observers can invalidate the
    // iterator.
    const size_t index = static_cast<size_t>(it - m_list.begin());
    Take(index);
    NotifyRemoval(squadron);
    // The slot now holds the former last element, so a walking caller must look at it before
    // advancing: erasing index 1 of 4 returns index 1. Erasing the last element returns end(). The
    // size is tested after the observers ran.
    return index < m_list.size() ? m_list.begin() + static_cast<ptrdiff_t>(index) : m_list.end();
}

// Only the first entry of the squadron goes. A null or absent squadron gives false.
bool SquadronList::remove(const Squadron* squadron, bool wholeBatch)
{
    bool removed = false;
    if (wholeBatch && squadron != nullptr && squadron->m_batch != nullptr) {
        std::vector<Squadron*> relatives;
        BatchRelatives(squadron, relatives);
        // The call stands left of ||, so each relative is still removed after an earlier one
        // succeeded.
        for (Squadron* relative : relatives)
            removed = remove(relative, false) || removed;
    }
    const auto it = std::find(m_list.begin(), m_list.end(), squadron);
    if (it == m_list.end())
        return removed;
    erase(it, false);
    return true;
}

void SquadronList::clear()
{
    // From the back, erase has nothing to move into the gap, so the remaining squadrons keep their
    // places until their turn.
    while (!m_list.empty())
        erase(m_list.end() - 1, false);
}

namespace {

// The order must match SquadronFilterType, whose values start one higher: "ShipType" at index 1
// becomes 2, SFT_ShipType. A new filter needs its name here, its enum value and the count of 24
// changed together.
const char* const kSquadronFilterNames[24] = {
    "NoFilter",         "ShipType",         "ShipClass",          "AttackFamily",        "AvoidanceFamily",
    "CollisionFamily",  "CollisionDamageFamily", "BuildFamily",   "DockFamily",          "DisplayFamily",
    "AutoformationFamily", "ArmourFamily",  "UnitCapsFamily",     "Ability",             "Health",
    "Awake",            "Docked",           "CurrentCommand",     "CurrentCommandState", "PlayerOwner",
    "ScriptFlagsSetAll", "ScriptFlagsSetAny", "ScriptFlagsUnset", "NearPoint",
};

}  // namespace

SquadronFilterType squadronFilterTypeFromString(const char* name)
{
    if (name == nullptr)
        return SFT_Invalid;
    for (int32_t i = 0; i < 24; ++i) {
        if (strcasecmp(name, kSquadronFilterNames[i]) == 0)
            return static_cast<SquadronFilterType>(i + 1);
    }
    return SFT_Invalid;
}

namespace {

// The words of the Ability filter: the command kind the ship type supports, or the ability the
// ship can use now (-1: none of that side). Only "Harvest" is matched with regard to case.
struct AbilityWord {
    const char* word;
    int32_t command;
    int32_t ability;
};

const AbilityWord kAbilityWords[] = {
    {"Harvest", COMMAND_Resource, AB_Harvest},
    {"HyperspaceCommand", COMMAND_Hyperspace, AB_Hyperspace},
    {"CanDock", COMMAND_Dock, AB_Dock},
    {"CanLaunch", COMMAND_Launch, -1},
    {"CanBuildShips", -1, -1},
    {"MoveCommand", COMMAND_Move, AB_Move},
    {"CanAttack", COMMAND_Attack, AB_Attack},
    {"WaypointMove", COMMAND_WaypointMove, -1},
    {"ParadeCommand", COMMAND_Parade, AB_Parade},
    {"GuardCommand", COMMAND_Guard, AB_Guard},
    {"CaptureCommand", COMMAND_Capture, AB_Capture},
    {"SalvageCommand", COMMAND_Salvage, AB_Salvage},
    {"FormHyperspaceGateCommand", COMMAND_FormHyperspaceGate, AB_FormHyperspaceGate},
    {"HyperSpaceViaGateCommand", COMMAND_HyperspaceViaGate, AB_HyperspaceViaGate},
    {"LayMines", COMMAND_LayMines, AB_Mine},
    {"RepairCommand", COMMAND_Repair, AB_Repair},
    {"SensorPing", -1, AB_SensorPing},
    {"CloakAbility", -1, AB_Cloak},
    {"DefenseFieldAbility", -1, AB_DefenseField},
    {"DefenseFieldShieldAbility", -1, AB_DefenseFieldShield},
    {"SalCapCommand", COMMAND_SalCap, AB_SalCap},
    {"CustomCommand", COMMAND_Custom, AB_Custom},
};

// Null matches nothing, not even another null, so a filter without a value fails instead of
// passing.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && strcasecmp(a, b) == 0; }

bool FamilyNamed(const Family* family, const char* value) { return family != nullptr && SameName(family->name.c_str(), value); }

bool PassesAbility(const Ship& ship, const char* value)
{
    if (value == nullptr)
        return false;
    // The first row whose word fits decides, and a word that fits no row ends in false.
    for (const AbilityWord& entry : kAbilityWords) {
        const bool caseMatters = std::strcmp(entry.word, "Harvest") == 0;
        if (caseMatters ? std::strcmp(entry.word, value) != 0 : strcasecmp(entry.word, value) != 0)
            continue;
        // A row with -1 on both sides, CanBuildShips, is answered by the build queue instead.
        if (entry.command < 0 && entry.ability < 0)
            return ship.getBuildQueue() != nullptr;
        // Support by the ship type is enough, even if the ship is not able at the moment. The
        // ability is asked only when there is no command data, as for SensorPing, whose command is
        // -1.
        if (entry.command >= 0 && ship.getCommandDataStatic(entry.command) != nullptr)
            return true;
        return entry.ability >= 0 && ship.isCurrentlyAble(entry.ability);
    }
    return false;
}

bool CommandNamed(const Command* command, const char* value)
{
    return command != nullptr && SameName(command->getName(), value);
}

}  // namespace

// A squadron without m_ship fails every filter, SFT_NoFilter included. The ship type may be null
// as well, so each case that reads it tests it first.
bool Squadron::passesFilter(SquadronFilterType type, const char* value, const char*) const
{
    if (m_ship == nullptr)
        return false;
    const ShipStatic* shipType = m_ship->getShipStatic();
    switch (type) {
    case SFT_NoFilter:
        return true;
    case SFT_ShipType:
        return shipType != nullptr && SameName(shipType->name.c_str(), value);
    case SFT_AttackFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetAttackFamily(), value);
    case SFT_AvoidanceFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetAvoidanceFamily(), value);
    case SFT_CollisionFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetCollisionFamily(), value);
    case SFT_BuildFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetBuildFamily(), value);
    case SFT_DockFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetDockFamily(), value);
    case SFT_DisplayFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetDisplayFamily(), value);
    case SFT_AutoformationFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetAutoFormationFamily(), value);
    case SFT_ArmourFamily:
        return shipType != nullptr && FamilyNamed(shipType->GetArmourFamily(), value);
    case SFT_UnitCapsFamily: {
        if (shipType == nullptr || value == nullptr)
            return false;
        // The name is turned into an index once and then compared with the type's supply families.
        // A negative index skips the loop, and at most 8 entries are read whatever supplyCount
        // says.
        const int family = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).GetFamilyIndex(value, false, true);
        for (int32_t i = 0; family >= 0 && i < shipType->supplyCount && i < 8; ++i) {
            if (shipType->supplyFamilies[i] == family)
                return true;
        }
        return false;
    }
    case SFT_Ability:
        return PassesAbility(*m_ship, value);
    case SFT_Docked: {
        // The cast relies on a COMMAND_Dock command being a DockCommand. Having that command is
        // not enough; it must also report docked.
        const auto* dock = static_cast<const DockCommand*>(tryToGetCommand(COMMAND_Dock));
        return dock != nullptr && dock->isDocked();
    }
    // Both slots count, so a parked command matches while another one runs.
    case SFT_CurrentCommand:
        return CommandNamed(m_pActiveCommand, value) || CommandNamed(m_pInactiveCommand, value);
    case SFT_CurrentCommandState:
        return (m_pActiveCommand != nullptr && m_pActiveCommand->debugStringContains(value)) ||
               (m_pInactiveCommand != nullptr && m_pInactiveCommand->debugStringContains(value));
    case SFT_PlayerOwner: {
        // `value` is a decimal player index: "2" passes squadrons whose owner has m_playerIndex 2.
        const Player* owner = getPlayerOwner();
        return value != nullptr && owner != nullptr && owner->m_playerIndex == std::atoi(value);
    }
    default:
        // ShipClass, CollisionDamageFamily, Health, Awake and the script flags and near-point
        // filters: no squadron passes them.
        return false;
    }
}

// The list names this struct a friend, which lets the rows take offsets of its private members.
struct SquadronListSaveRows {
    static const SaveData listRows[2];
};

// Observers have no row, so a load does not bring them back.
constexpr SaveData SquadronListSaveRows::listRows[2] = {
    SaveRow::Pointers<std::vector<Squadron*>>("m_list", QV_SAVE_OFFSET(SquadronList, m_list), SDT_VectorPtrs,
                                              SDF_Determ),
    SaveRow::Plain("m_flags", QV_SAVE_OFFSET(SquadronList, m_flags), 4, 1, SDF_Determ),
};

bool SquadronList::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SquadronListSaveRows::listRows>(data, "SquadronList", this, type);
}

bool SquadronList::restore(SaveGameData* data)
{
    // The restored references replace the list without unregistering: a list is restored empty.
    return data->readChunks("SquadronList", this, SquadronListSaveRows::listRows);
}

// Registration waits for this step because it needs the m_list and m_flags that restore filled. It
// is made once per entry, as Take expects, and observers are not told.
void SquadronList::postRestore(SaveGameData*)
{
    // A reference to no squadron (damaged data) is not kept.
    m_list.erase(std::remove(m_list.begin(), m_list.end(), nullptr), m_list.end());
    if (transient())
        return;
    for (Squadron* squadron : m_list) {
        if (squadron != nullptr)
            squadron->m_lists.push_back(this);
    }
}

