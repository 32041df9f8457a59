#include "Source/Engine/Saveable.h"

std::list<SaveObject*> SaveObject::s_list;

SaveObject::SaveObject(bool link) : m_saveable(link)
{
    if (link)
        Link();
}

SaveObject::~SaveObject() { Unlink(); }

void SaveObject::Link()
{
    m_node = s_list.insert(s_list.end(), this);
    m_linked = true;
}

void SaveObject::Unlink()
{
    if (!m_linked)
        return;
    s_list.erase(m_node);
    m_linked = false;
}
