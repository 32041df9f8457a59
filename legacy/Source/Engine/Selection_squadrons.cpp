// A selection made from squadrons (every ship of each), one appended without the duplicate test,
// and the filters the interface builds its orders with.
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

void Selection::getElements(Predicate pred, Selection& out) const
{
    out.clear();
    for (Ent* ent : m_list)
        if (pred(ent))
            out.push_back(ent);
}

void Selection::getElementsParam(PredicateParam pred, void* param, Selection& out) const
{
    out.clear();
    for (Ent* ent : m_list)
        if (pred(ent, param))
            out.push_back(ent);
}

void Selection::getElementsNotParam(PredicateParam pred, void* param, Selection& out) const
{
    out.clear();
    for (Ent* ent : m_list)
        if (!pred(ent, param))
            out.push_back(ent);
}

bool Selection::contains(const Selection& other) const
{
    if (other.empty())
        return false;
    for (const Ent* ent : other)
        if (!has(ent))
            return false;
    return true;
}

void Selection::truncate(const Selection& other)
{
    // The other may be this selection: walk a copy of its members.
    const std::vector<Ent*> members = other.m_list;
    for (Ent* ent : members)
        remove(ent);
}
