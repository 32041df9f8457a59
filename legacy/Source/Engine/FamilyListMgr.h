// The legacy family lists: named classes of object types that definitions and rules refer to by
// index. Ten lists, one per purpose; a family's index is its position in its list, so it follows
// the order of "data:scripts\FamilyList.lua" (in the collision list a larger index is a bigger
// ship). Names are kept upper case and looked up upper-cased.
//
// The start-up entry "FamilyListMrg" reads the file once; the lists live until its shut-down.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Family {
public:
    explicit Family(const std::string& name);

    std::string name;
    int32_t numParam = 0;
    // The localised text of the entry's "stringParam", at most 350 characters.
    std::wstring stringParam;
};

class FamilyList {
public:
    // Appends a family of the upper-cased name.
    Family& AddFamily(const std::string& name);
    // The index of the family of that name (compared upper-cased); an unknown name is a fatal
    // report naming it and gives -1.
    int32_t GetFamilyIndex(const std::string& name) const;
    // The family of that name; null (after GetFamilyIndex's report) when there is none.
    const Family* GetFamily(const std::string& name) const;
    // Null for an index outside the list (-1 among them).
    const Family* GetFamily(int32_t index) const;
    bool DoesExist(const std::string& name) const;
    int32_t size() const { return static_cast<int32_t>(m_families.size()); }

private:
    int32_t Find(const std::string& name) const;

    std::vector<Family> m_families;
};

class FamilyListMgr {
public:
    enum ListKind : int32_t {
        Attack = 0, Avoidance, Collision, Build, Dock, Display, AutoFormation, Armour, UnitCapsFamily,
        UnitCapsShipType, ListCount,
    };
    // The tables of the file, in the order of the kinds.
    static const char* const kTableNames[ListCount];

    // Reads "data:scripts\FamilyList.lua"; a file that does not load or a missing table leaves
    // lists empty.
    FamilyListMgr();
    FamilyListMgr(const FamilyListMgr&) = delete;
    FamilyListMgr& operator=(const FamilyListMgr&) = delete;

    // The lists of the start-up entry; made on first use when the entry has not run (tests).
    static FamilyListMgr* instance();
    static void release();
    // The start-up entry "FamilyListMrg": true.
    static bool startup();
    static bool shutdown();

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
    FamilyList& unitcapsFamily = m_lists[UnitCapsFamily];
    FamilyList& unitcapsShipType = m_lists[UnitCapsShipType];

private:
    FamilyList m_lists[ListCount];
};
