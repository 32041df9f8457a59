// The registry of resource groups by name, which both editions keep.
#include <string>

#include "Source/Engine/Ent/Resource/ResourceGroupManager.h"
#include "Source/Engine/Selection.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

// There is one cursor for the whole registry, so starting a second walk moves the first one too.
struct ResourceGroupManager::Impl {
    stdext::MSVC2012::hash_map<std::string, Selection*> groups;
    stdext::MSVC2012::hash_map<std::string, Selection*>::iterator cursor;
};

namespace {
ResourceGroupManager* g_resourceGroups = nullptr;
}

ResourceGroupManager* ResourceGroupManager::i()
{
    if (g_resourceGroups == nullptr) {
        g_resourceGroups = new ResourceGroupManager();
        g_resourceGroups->m_impl = new Impl();
        // Parked at the end so that iteratorNext before iteratorBegin yields null.
        g_resourceGroups->m_impl->cursor = g_resourceGroups->m_impl->groups.end();
    }
    return g_resourceGroups;
}

void ResourceGroupManager::release()
{
    // Group pointers obtained earlier dangle after this; the next call of i() makes an empty
    // registry.
    delete g_resourceGroups;
    g_resourceGroups = nullptr;
}

ResourceGroupManager::~ResourceGroupManager()
{
    // Each entry's group is deleted, so a group may be filed under one name only.
    for (auto& entry : m_impl->groups)
        delete entry.second;
    delete m_impl;
}

void ResourceGroupManager::addGroup(const std::string& name, Selection* group)
{
    // A new name starts with a null entry, which is harmless to delete. Adding the same pointer
    // again must not free it.
    Selection*& held = m_impl->groups[name];
    if (held != group)
        delete held;
    held = group;
    // Insertion can invalidate the cursor, so adding a group ends a walk in progress.
    m_impl->cursor = m_impl->groups.end();
}

Selection* ResourceGroupManager::findGroup(const std::string& name) const
{
    const auto found = m_impl->groups.lower_bound(name);
    return found != m_impl->groups.end() ? found->second : nullptr;
}

Selection* ResourceGroupManager::iteratorBegin()
{
    m_impl->cursor = m_impl->groups.begin();
    return m_impl->cursor != m_impl->groups.end() ? m_impl->cursor->second : nullptr;
}

Selection* ResourceGroupManager::iteratorNext()
{
    // An end iterator must not be advanced, so a finished walk keeps returning null.
    if (m_impl->cursor == m_impl->groups.end())
        return nullptr;
    ++m_impl->cursor;
    return m_impl->cursor != m_impl->groups.end() ? m_impl->cursor->second : nullptr;
}
