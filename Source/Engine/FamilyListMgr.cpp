#include "Source/Engine/FamilyListMgr.h"

const FamilyList::Family* FamilyList::GetFamily(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_families.size())
        return nullptr;
    return &m_families[index];
}

int FamilyList::add(const std::string& name)
{
    m_families.push_back(Family{name});
    return static_cast<int>(m_families.size()) - 1;
}

FamilyListMgr* FamilyListMgr::instance()
{
    static FamilyListMgr manager;
    return &manager;
}
