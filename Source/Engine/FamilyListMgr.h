// Families: named classes of object types that game rules refer to instead of single types. The
// families of each purpose (attack, avoidance, collision, build, dock, display, automatic
// formation, armour, unit caps, collision damage) form one ordered list; a family's position in
// its list is the family index that static data and rules store, so it depends on the order of
// "data:scripts\FamilyList.lua".
//
// The manager reads every list once, on first use, and lives until release(). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Family {
public:
    enum ShowMode : int32_t { ShowNotEmpty = 0, ShowAlways = 1, ShowNever = 2 };

    Family() = default;
    // Keeps the name as given; the identifier is the case-folded name identifier.
    explicit Family(const std::string& name);
    // Keeps the name upper-cased.
    void SetQV1toQV2FamilyName(const std::string& name);

    uint32_t identifier = 0;
    std::string name;
    int32_t numParam = 0;
    std::string stringParam;
    std::wstring displayString;
    // The name under which first-game data refers to this family, upper case.
    std::string firstGameName;
    int32_t show = ShowNotEmpty;
    int32_t indent = 0;
};

class FamilyList {
public:
    // Appends a family of the upper-cased name (no duplicate test) and returns it.
    Family& AddFamily(const std::string& name);
    // The index of the family of that name (compared upper-cased; with `firstGameNames` a family
    // whose first-game name matches wins), -1 when none, traced unless `quiet`.
    int GetFamilyIndex(const std::string& name, bool firstGameNames, bool quiet) const;
    const Family* GetFamily(const std::string& name) const;
    // Null for -1 or an index outside the list.
    const Family* GetFamily(int index) const;
    bool DoesExist(const std::string& name, bool firstGameNames) const;
    int size() const { return static_cast<int>(m_families.size()); }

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

    // Made and loaded from "data:scripts\FamilyList.lua" on first use (a missing file or table
    // leaves its lists empty).
    static FamilyListMgr* instance();
    static void release();
    static bool startup();
    static bool shutdown();

    // Counts the lists' loads: what others derive from the lists (looked up once) is stale when it
    // changes.
    static uint32_t generation();

    FamilyList& getList(ListKind kind) { return m_lists[kind]; }
    const FamilyList& getList(ListKind kind) const { return m_lists[kind]; }

    FamilyList& attackFamily = m_lists[Attack];
    FamilyList& avoidanceFamily = m_lists[Avoidance];
    FamilyList& collisionFamily = m_lists[Collision];
    FamilyList& buildFamily = m_lists[Build];
    FamilyList& dockFamily = m_lists[Dock];
    FamilyList& displayFamily = m_lists[Display];
    FamilyList& autoFormationFamily = m_lists[AutoFormation];
    FamilyList& armourFamily = m_lists[Armour];
    FamilyList& unitcapsFamily = m_lists[UnitCaps];
    FamilyList& collisionDamageFamily = m_lists[CollisionDamage];

private:
    FamilyListMgr();
    FamilyListMgr(const FamilyListMgr&) = delete;
    FamilyListMgr& operator=(const FamilyListMgr&) = delete;
    void Load();

    FamilyList m_lists[ListCount];
};
