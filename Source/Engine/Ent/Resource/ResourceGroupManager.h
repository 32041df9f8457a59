// The registry of resource groups by name, which both editions keep (its file is
// Resource_groups.cpp).
#pragma once

#include <string>

class Selection;

// The resource groups by name. Nothing in this game adds a group, so the walk yields nothing;
// the registry stays for the picker's group targets.
class ResourceGroupManager {
public:
    static ResourceGroupManager* i();
    // Deletes the registry and every group it holds.
    static void release();
    void addGroup(const std::string& name, Selection* group);
    Selection* findGroup(const std::string& name) const;
    // The groups in map order; null at the end.
    Selection* iteratorBegin();
    Selection* iteratorNext();

private:
    ResourceGroupManager() = default;
    ~ResourceGroupManager();
    struct Impl;
    Impl* m_impl = nullptr;
};
