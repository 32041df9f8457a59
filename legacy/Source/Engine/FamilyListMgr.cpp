/*
 * Loads the family tables of a Lua file into ten ordered lists and answers lookups by name or
 * index. The constructor walks kTableNames and has ReadList fill the list of the same position, so
 * an entry's place in the file becomes its index. Names pass through Upper both when stored and
 * when sought, which makes lookups ignore ASCII case. One shared manager sits behind gLists:
 * instance() creates it on demand and release() destroys it, along with every Family pointer taken
 * from it.
 */
#include "Source/Engine/FamilyListMgr.h"

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

FamilyListMgr* gLists = nullptr;

// Changes only a to z, whatever the locale; other bytes stay as they are.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// One table of the file: its entries in order up to the first that is no table; an entry without
// "name" adds nothing.
void ReadList(LuaConfig& config, const char* table, FamilyList& list)
{
    // A missing table leaves its list empty, and nothing is pushed that would need a pop.
    if (config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    LuaConfig::Iterator entry;
    // Each push is matched by a pop before the next NextEntry, so the iteration continues in the
    // outer table.
    while (config.NextEntry(entry) && entry.type == LuaConfig::LT_Table) {
        config.PushTable(entry.name.c_str());
        std::string name;
        if (config.GetString("name", name)) {
            // This reference points into a vector and holds only until the next AddFamily, which
            // may move the elements.
            Family& family = list.AddFamily(name);
            std::string id;
            if (config.GetString("stringParam", id)) {
                // Room for 350 characters and the terminator.
                wchar_t text[351] = {};
                Localizer::ConvertLocIDToLocalized(id.c_str(), text, 351);
                family.stringParam = text;
            }
            int number = 0;
            if (config.GetInt("numParam", number))
                family.numParam = number;
        }
        config.PopTable();
    }
    config.PopTable();
}

}  // namespace

// Must keep the order of ListKind, because the constructor uses one index for both.
const char* const FamilyListMgr::kTableNames[ListCount] = {
    "attackFamily", "avoidanceFamily",     "collisionFamily", "buildFamily",    "dockFamily",
    "displayFamily", "autoFormationFamily", "armourFamily",   "unitcapsFamily", "unitcapsShipType",
};

Family::Family(const std::string& name_) : name(name_) {}

Family& FamilyList::AddFamily(const std::string& name)
{
    // Duplicates are not merged: a repeated name takes an index of its own, but Find returns the
    // first.
    m_families.emplace_back(Upper(name));
    return m_families.back();
}

int32_t FamilyList::Find(const std::string& name) const
{
    const std::string upper = Upper(name);
    for (size_t i = 0; i < m_families.size(); ++i) {
        if (m_families[i].name == upper)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FamilyList::GetFamilyIndex(const std::string& name) const
{
    const int32_t index = Find(name);
    if (index < 0)
        dbFatalfAux("could not find family %s, All family names should be defined in data\\scripts\\FamilyList.lua.\r\n"
                    "Check that any families you've assigned to ships / subsystems / resources are defined in this "
                    "lua file.",
                    name.c_str());
    // If the report returns, the caller gets -1, which GetFamily turns into null.
    return index;
}

const Family* FamilyList::GetFamily(const std::string& name) const { return GetFamily(GetFamilyIndex(name)); }

const Family* FamilyList::GetFamily(int32_t index) const
{
    return index >= 0 && index < size() ? &m_families[static_cast<size_t>(index)] : nullptr;
}

bool FamilyList::DoesExist(const std::string& name) const { return Find(name) >= 0; }

FamilyListMgr::FamilyListMgr()
{
    static const char kPath[] = "data:scripts\\FamilyList.lua";
    LuaConfig config("FamilyList");
    if (!config.LoadFile(kPath)) {
        dbTracefAux("FamilyListMgr: %s does not load; every family list is empty", kPath);
        // The empty manager still counts as made, so instance() does not try the file again until
        // release().
        return;
    }
    int32_t families = 0;
    for (int32_t kind = 0; kind < ListCount; ++kind) {
        ReadList(config, kTableNames[kind], m_lists[kind]);
        families += m_lists[kind].size();
    }
    dbTracefAux("FamilyListMgr: %d families from %s", families, kPath);
}

FamilyListMgr* FamilyListMgr::instance()
{
    if (gLists == nullptr)
        gLists = new FamilyListMgr;
    return gLists;
}

void FamilyListMgr::release()
{
    delete gLists;
    // Cleared so that the next instance() builds a new manager instead of returning the deleted
    // one.
    gLists = nullptr;
}

bool FamilyListMgr::startup()
{
    // Releasing first forces the file to be read again even if instance() was used before
    // start-up.
    release();
    instance();
    return true;
}

bool FamilyListMgr::shutdown()
{
    release();
    return true;
}
