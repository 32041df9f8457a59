// A selection made from squadrons (their lead ships) and the member a comparison prefers; each
// edition has its own.
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"

void Selection::convert(const SquadronList& squadrons)
{
    clear();
    for (Squadron* squadron : squadrons) {
        if (Ship* ship = squadron->getLeadShip())
            push_back(ship);
    }
}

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
