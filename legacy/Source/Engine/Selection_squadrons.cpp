// This edition's additions: a selection made from squadrons (every ship of each, squadron by
// squadron), and one appended without the duplicate test.
#include "Source/Engine/Selection.h"

#include <vector>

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
    const std::vector<Ent*> members(other.begin(), other.end());
    for (Ent* ent : members)
        push_back_no_find(ent);
}
