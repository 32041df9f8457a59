// The families of object types. Stand-in: named lists that the tests fill; the players issue reads
// them from data:scripts\FamilyList.lua.
#pragma once

#include <string>
#include <vector>

class FamilyList {
public:
    struct Family {
        std::string name;
    };

    // The family of an index, or null for -1 or an index outside the list.
    const Family* GetFamily(int index) const;
    int add(const std::string& name);

private:
    std::vector<Family> m_families;
};

class FamilyListMgr {
public:
    enum ListKind {
        Attack = 0,
        Avoidance,
        Collision,
        Build,
        Dock,
        Display,
        AutoFormation,
        Armour,
        UnitCaps,
        CollisionDamage,
        ListCount,
    };

    static FamilyListMgr* instance();
    FamilyList& getList(ListKind kind) { return m_lists[kind]; }

private:
    FamilyList m_lists[ListCount];
};
