#include "Source/Engine/Saveable.h"

std::list<SaveObject*> SaveObject::s_list;
uint64_t SaveObject::s_listChanges = 0;
uint64_t SaveObject::s_linkedUnsaveable = 0;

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
    m_node = s_list.insert(s_list.end(), this);
    m_linked = true;
    ++s_listChanges;
}

void SaveObject::Unlink()
{
    if (!m_linked)
        return;
    s_list.erase(m_node);
    m_linked = false;
    if (!m_saveable)
        --s_linkedUnsaveable;
    ++s_listChanges;
}
