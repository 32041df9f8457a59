#include "Source/Engine/Saveable.h"

std::list<SaveObject*> SaveObject::s_list;
uint64_t SaveObject::s_listChanges = 0;
uint64_t SaveObject::s_linkedUnsaveable = 0;
uint64_t SaveObject::s_linkedAgain = 0;
std::vector<SaveObject*> SaveObject::s_order;
size_t SaveObject::s_orderNulls = 0;

SaveObject::SaveObject(bool link) : m_saveable(link)
{
    if (link)
        Link();
}

SaveObject::~SaveObject() { Unlink(); }

void SaveObject::Link()
{
    if (!m_linked && !m_saveable)
        ++s_linkedUnsaveable;
    if (m_linked)
        ++s_linkedAgain;
    m_node = s_list.insert(s_list.end(), this);
    // Linked twice, an object stands twice in the list; so it does here.
    m_orderAt = s_order.size();
    s_order.push_back(this);
    m_linked = true;
    ++s_listChanges;
}

void SaveObject::Unlink()
{
    if (!m_linked)
        return;
    s_list.erase(m_node);
    s_order[m_orderAt] = nullptr;
    ++s_orderNulls;
    if (s_orderNulls >= 64 && s_orderNulls * 2 >= s_order.size())
        SqueezeOrder();
    m_linked = false;
    if (!m_saveable)
        --s_linkedUnsaveable;
    ++s_listChanges;
}

void SaveObject::SqueezeOrder()
{
    size_t kept = 0;
    for (SaveObject* object : s_order) {
        if (object == nullptr)
            continue;
        // An object linked twice meets its later place last, which is the one it keeps.
        object->m_orderAt = kept;
        s_order[kept++] = object;
    }
    s_order.resize(kept);
    s_orderNulls = 0;
}
