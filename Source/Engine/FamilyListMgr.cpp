/*
 * Loads the ordered family lists from a Lua file and answers lookups by name or index. The first
 * call of instance() creates the manager and runs Load, which fills one FamilyList for each name
 * in kListNames; release() drops it, and the next instance() reads the file again. Names are
 * stored and compared upper-cased, so lookups ignore the case of ASCII letters.
 */
#include "Source/Engine/FamilyListMgr.h"

#include <strings.h>

#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

FamilyListMgr* gManager = nullptr;

// Changes a to z only; other characters pass through as they are.
std::string UpperCased(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Indexed by ListKind: Load puts the table named at position n into m_lists[n], so the order here
// must follow the enum.
const char* const kListNames[FamilyListMgr::ListCount] = {
    "attackFamily", "avoidanceFamily", "collisionFamily", "buildFamily", "dockFamily",
    "displayFamily", "autoFormationFamily", "armourFamily", "unitcapsFamily", "collisionDamageFamily",
};

}  // namespace

Family::Family(const std::string& name_) : identifier(GFX_identGenStr(name_.c_str(), true)), name(name_) {}

void Family::SetQV1toQV2FamilyName(const std::string& name_) { firstGameName = UpperCased(name_); }

Family& FamilyList::AddFamily(const std::string& name)
{
    // The reference returned points into the vector, so the next AddFamily may invalidate it; fill
    // in a family before adding another.
    m_families.emplace_back(UpperCased(name));
    return m_families.back();
}

int FamilyList::GetFamilyIndex(const std::string& name, bool firstGameNames, bool quiet) const
{
    const std::string upper = UpperCased(name);
    int found = -1;
    for (size_t i = 0; i < m_families.size(); ++i) {
        // A first-game name wins at once, while a match on the family's own name is only
        // remembered, as a later family may still match by first-game name.
        if (firstGameNames && m_families[i].firstGameName == upper)
            return static_cast<int>(i);
        if (m_families[i].name == upper) {
            found = static_cast<int>(i);
            if (!firstGameNames)
                break;
        }
    }
    if (found < 0 && !quiet)
        dbTracefAux("could not find family %s, All family names should be defined in data\\scripts\\FamilyList.lua.\r\n"
                    "Check that any families you've assigned to ships / subsystems / resources are defined in this "
                    "lua file.",
                    name.c_str());
    return found;
}

const Family* FamilyList::GetFamily(const std::string& name) const { return GetFamily(GetFamilyIndex(name, false, false)); }

const Family* FamilyList::GetFamily(int index) const
{
    // Takes the -1 of a failed GetFamilyIndex, so the two calls can be chained without a test
    // between them.
    if (index < 0 || index >= size())
        return nullptr;
    return &m_families[static_cast<size_t>(index)];
}

bool FamilyList::DoesExist(const std::string& name, bool firstGameNames) const
{
    const std::string upper = UpperCased(name);
    for (const Family& family : m_families) {
        if (family.name == upper || (firstGameNames && family.firstGameName == upper))
            return true;
    }
    return false;
}

FamilyListMgr::FamilyListMgr() = default;

namespace {
uint32_t gGeneration = 0;
}

FamilyListMgr* FamilyListMgr::instance()
{
    if (gManager == nullptr) {
        gManager = new FamilyListMgr;
        gManager->Load();
        // Counted at the load and not at release(), so indexes cached elsewhere show as stale once
        // the new lists exist.
        ++gGeneration;
    }
    return gManager;
}

uint32_t FamilyListMgr::generation() { return gGeneration; }

void FamilyListMgr::release()
{
    delete gManager;
    gManager = nullptr;
}

bool FamilyListMgr::startup()
{
    instance();
    return true;
}

bool FamilyListMgr::shutdown()
{
    release();
    return true;
}

void FamilyListMgr::Load()
{
    LuaConfig config("FamilyList");
    if (!config.LoadFile("data:scripts\\FamilyList.lua"))
        return;
    for (int list = 0; list < ListCount; ++list) {
        // A missing table skips just this list; the others still load.
        if (config.GetType(kListNames[list]) != LuaConfig::LT_Table)
            continue;
        config.PushTable(kListNames[list]);
        LuaConfig::Iterator entry;
        while (config.NextEntry(entry)) {
            // The first entry that is not a table ends the list, and families after it are not
            // read.
            if (entry.type != LuaConfig::LT_Table)
                break;
            config.PushTable(entry.name.c_str());
            char text[256];
            // An entry without a name is skipped whole. The buffer is reused for the later
            // strings, which works because AddFamily has already copied the name.
            if (config.GetString("name", text, sizeof text)) {
                Family& family = m_lists[list].AddFamily(text);
                if (config.GetString("stringParam", text, sizeof text)) {
                    family.stringParam = text;
                    wchar_t display[351];
                    if (Localizer::ConvertLocIDToLocalized(text, display, 351))
                        family.displayString = display;
                }
                config.GetInt("numParam", family.numParam);
                if (config.GetString("QV1toQV2FamilyName", text, sizeof text))
                    family.SetQV1toQV2FamilyName(text);
                // An unknown word leaves the default, ShowNotEmpty.
                if (config.GetString("show", text, sizeof text)) {
                    if (strcasecmp(text, "notempty") == 0)
                        family.show = Family::ShowNotEmpty;
                    else if (strcasecmp(text, "always") == 0)
                        family.show = Family::ShowAlways;
                    else if (strcasecmp(text, "never") == 0)
                        family.show = Family::ShowNever;
                }
                config.GetInt("indent", family.indent);
            }
            config.PopTable();
        }
        config.PopTable();
    }
}
