// A selection made from squadrons (every ship of each), appended without the duplicate test, and
// the member a comparison prefers.
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"

void Selection::convert(const SquadronList& squadrons)
{
    clear();
    for (Squadron* squadron : squadrons) {
        if (squadron == nullptr)
            continue;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            push_back(squadron->m_Ships[i]);
    }
}

void Selection::append_no_find(const Selection& other)
{
    // The other's members are read first: appending a selection to itself doubles it once.
    const std::vector<Ent*> members = other.m_list;
    for (Ent* ent : members)
        push_back_no_find(ent);
}

// A later member replaces the best only when it compares strictly less: ties keep the earlier.
Ent* Selection::minElement(const MinElementCompare& compare) const
{
    if (m_list.empty())
        return nullptr;
    Ent* best = m_list[0];
    for (uint32_t i = 1; i < m_list.size(); ++i) {
        if (compare.Compare(*m_list[i], *best))
            best = m_list[i];
    }
    return best;
}
