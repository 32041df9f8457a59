#include "Source/Engine/SquadronList.h"

#include <strings.h>

#include <algorithm>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Assist/ObserverWalk.h"

SquadronList::SquadronList(SL_Flags flag) : m_flags(1u << flag) {}

SquadronList::SquadronList(const SquadronList& other)
{
    for (Squadron* squadron : other.m_list)
        push_back_no_find(squadron);
}

SquadronList& SquadronList::operator=(const SquadronList& other)
{
    if (this == &other)
        return *this;
    clear();
    for (Squadron* squadron : other.m_list)
        push_back_no_find(squadron);
    return *this;
}

SquadronList::~SquadronList()
{
    clear();
    m_observers.clear();
}

void SquadronList::Insert(Squadron* squadron)
{
    m_list.push_back(squadron);
    if (!transient())
        squadron->m_lists.push_back(this);
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->Notify_Insertion(squadron);
}

void SquadronList::NotifyRemoval(Squadron* squadron)
{
    Assist::NotifyEachObserver(m_observers, [&](Observer* observer) { observer->Notify_Removal(squadron); });
}

void SquadronList::push_back(Squadron* squadron, bool)
{
    if (!has(squadron))
        Insert(squadron);
}

void SquadronList::push_back_batch_order(Squadron* squadron, bool)
{
    if (has(squadron))
        return;
    if (squadron->m_batchToken < 0) {
        Insert(squadron);
        return;
    }
    bool groupRun = false;
    bool batchRun = false;
    for (size_t i = 0; i < m_list.size(); ++i) {
        const Squadron* other = m_list[i];
        const bool sameGroup = other->m_strikeGroup == squadron->m_strikeGroup;
        const bool sameBatch = other->m_batchToken == squadron->m_batchToken;
        if ((groupRun && !sameGroup) || (batchRun && !sameBatch)) {
            Insert(squadron);
            // Insert appended it: move it in front of the squadron that ended the run.
            std::rotate(m_list.begin() + static_cast<ptrdiff_t>(i), m_list.end() - 1, m_list.end());
            return;
        }
        groupRun = groupRun || sameGroup;
        batchRun = batchRun || sameBatch;
    }
    Insert(squadron);
}

void SquadronList::push_back_no_find(Squadron* squadron) { Insert(squadron); }

void SquadronList::append(const SquadronList& other)
{
    for (Squadron* squadron : other.m_list)
        push_back(squadron, false);
}

SquadronList::iterator SquadronList::erase(iterator it, bool)
{
    Squadron* squadron = *it;
    const size_t index = static_cast<size_t>(it - m_list.begin());
    m_list[index] = m_list.back();
    m_list.pop_back();
    if (!transient()) {
        // The squadron's most recent registration of this list goes.
        std::vector<SquadronList*>& lists = squadron->m_lists;
        for (size_t i = lists.size(); i-- > 0;) {
            if (lists[i] == this) {
                lists[i] = lists.back();
                lists.pop_back();
                break;
            }
        }
    }
    NotifyRemoval(squadron);
    return index < m_list.size() ? m_list.begin() + static_cast<ptrdiff_t>(index) : m_list.end();
}

bool SquadronList::remove(const Squadron* squadron, bool)
{
    const auto it = std::find(m_list.begin(), m_list.end(), squadron);
    if (it == m_list.end())
        return false;
    erase(it, false);
    return true;
}

void SquadronList::clear()
{
    while (!m_list.empty())
        erase(m_list.end() - 1, false);
}

Squadron* SquadronList::getSquadronAtIndex(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_list.size())
        return nullptr;
    return m_list[static_cast<size_t>(i)];
}

bool SquadronList::has(const Squadron* squadron) const
{
    return std::find(m_list.begin(), m_list.end(), squadron) != m_list.end();
}

void SquadronList::Remove_Observer(Observer* observer)
{
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return;
    *it = m_observers.back();
    m_observers.pop_back();
}

namespace {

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

struct SquadronListSaveRows {
    static const SaveData listRows[2];
    static const SaveData queueRows[1];
};

const SaveData SquadronListSaveRows::listRows[2] = {
    SaveRow::Pointers<std::vector<Squadron*>>("m_list", QV_SAVE_OFFSET(SquadronList, m_list), SDT_VectorPtrs,
                                              SDF_Determ),
    SaveRow::Plain("m_flags", QV_SAVE_OFFSET(SquadronList, m_flags), 4, 1, SDF_Determ),
};

const SaveData SquadronListSaveRows::queueRows[1] = {
    SaveRow::Pointers<std::list<Squadron*>>("m_queue", QV_SAVE_OFFSET(SquadronQueue, m_queue), SDT_ListPtrs,
                                            SDF_Determ),
};

bool SquadronList::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("SquadronList", this, SquadronListSaveRows::listRows, type);
}

bool SquadronList::restore(SaveGameData* data)
{
    // The restored references replace the list without unregistering: a list is restored empty.
    return data->readChunks("SquadronList", this, SquadronListSaveRows::listRows);
}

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

bool SquadronQueue::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("SquadronQueue", this, SquadronListSaveRows::queueRows, type);
}

bool SquadronQueue::restore(SaveGameData* data)
{
    return data->readChunks("SquadronQueue", this, SquadronListSaveRows::queueRows);
}
