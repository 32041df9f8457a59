// The legacy list's own members: insertion, erasing by swap with bit 0 keeping registrations, and
// its record (the copies and queries are both editions', SquadronList_queries.cpp).
#include "Source/Engine/SquadronList.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Assist/ObserverWalk.h"

SquadronList::~SquadronList()
{
    m_observers.clear();
    // Every registration goes with the list, also those bit 0 kept: no squadron is left holding a
    // list that is gone.
    for (Squadron* squadron : m_list)
        Unregister(squadron);
    for (Squadron* squadron : m_kept)
        Unregister(squadron);
    m_list.clear();
    m_kept.clear();
}

void SquadronList::Unregister(Squadron* squadron)
{
    if (squadron != nullptr)
        squadron->RemoveObserver(this);
}

void SquadronList::HandleInsertion(Squadron* squadron)
{
    m_kept.erase(std::remove(m_kept.begin(), m_kept.end(), squadron), m_kept.end());
    std::vector<SquadronList*>& lists = squadron->m_lists;
    if (std::find(lists.begin(), lists.end(), this) == lists.end())
        lists.push_back(this);
    Assist::NotifyEachObserver(m_observers, [&](Observer* observer) { observer->Notify_Insertion(squadron); });
}

void SquadronList::NotifyRemoval(Squadron* squadron)
{
    Assist::NotifyEachObserver(m_observers, [&](Observer* observer) { observer->Notify_Removal(squadron); });
}

void SquadronList::push_back(Squadron* squadron, bool)
{
    if (squadron == nullptr || has(squadron))
        return;
    m_list.push_back(squadron);
    HandleInsertion(squadron);
}

void SquadronList::push_back_no_find(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    m_list.push_back(squadron);
    HandleInsertion(squadron);
}

void SquadronList::append(const SquadronList& other)
{
    // A copy: appending a list to itself walks what it held before.
    const std::vector<Squadron*> squadrons = other.m_list;
    for (Squadron* squadron : squadrons)
        push_back(squadron);
}

SquadronList::iterator SquadronList::erase(iterator it)
{
    const size_t index = static_cast<size_t>(it - m_list.begin());
    Squadron* squadron = m_list[index];
    m_list[index] = m_list.back();
    m_list.pop_back();
    if (isFlagSet(SL_KeepRegistrations)) {
        if (std::find(m_kept.begin(), m_kept.end(), squadron) == m_kept.end())
            m_kept.push_back(squadron);
    } else {
        Unregister(squadron);
    }
    NotifyRemoval(squadron);
    return index < m_list.size() ? m_list.begin() + static_cast<ptrdiff_t>(index) : m_list.end();
}

bool SquadronList::remove(const Squadron* squadron, bool)
{
    const auto it = std::find(m_list.begin(), m_list.end(), squadron);
    if (it != m_list.end()) {
        erase(it);
        return true;
    }
    // Not listed: a registration bit 0 kept is let go now.
    const auto kept = std::find(m_kept.begin(), m_kept.end(), squadron);
    if (kept != m_kept.end()) {
        Squadron* held = *kept;
        m_kept.erase(kept);
        Unregister(held);
    }
    return false;
}

void SquadronList::clear()
{
    while (!m_list.empty())
        erase(m_list.end() - 1);
}

struct SquadronListSaveRows {
    // The squadrons that are objects of the save, as a selection's members are: one the saved game
    // does not hold (the universe keeps it by its members) is not named, so that the list reads
    // back as it is saved again.
    static constexpr SaveData rows[2] = {
        SaveRow::Pointers<std::vector<Squadron*>>("m_list", QV_SAVE_OFFSET(SquadronList, m_list), SDT_SelectionList,
                                                  SDF_Determ),
        SaveRow::Plain("m_flags", QV_SAVE_OFFSET(SquadronList, m_flags), 4, 1, SDF_Determ),
    };
};

bool SquadronList::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SquadronListSaveRows::rows>(data, "SquadronList", this, type);
}

bool SquadronList::restore(SaveGameData* data)
{
    // A list is restored empty: the references read replace nothing that was registered.
    return data->readChunks("SquadronList", this, SquadronListSaveRows::rows);
}

void SquadronList::postRestore()
{
    // A reference to no squadron (damaged data) is not kept.
    m_list.erase(std::remove(m_list.begin(), m_list.end(), nullptr), m_list.end());
    for (Squadron* squadron : m_list)
        HandleInsertion(squadron);
}

void SquadronList::convert(const Selection& selection)
{
    for (Ent* ent : selection)
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            push_back(static_cast<Ship*>(ent)->getSquadron());
}
