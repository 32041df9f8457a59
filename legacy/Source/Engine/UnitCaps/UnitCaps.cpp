#include "Source/Engine/UnitCaps/UnitCaps.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const FamilyList& CapsList(FamilyListMgr::ListKind kind) { return FamilyListMgr::instance()->getList(kind); }

// The index of the name in the list, or -1. The list's own lookup reports a missing name in its
// words; the unit caps report it in theirs.
int32_t IndexIn(FamilyListMgr::ListKind kind, const char* name)
{
    const FamilyList& list = CapsList(kind);
    return list.DoesExist(name) ? list.GetFamilyIndex(name) : -1;
}

const char* ScriptName(const char* loading) { return loading != nullptr ? loading : "(no script)"; }

// The name's index in its list; -1 after the fatal report naming the script for a name the list
// lacks.
int32_t Lookup(FamilyListMgr::ListKind kind, const char* name, const char* script)
{
    const int32_t index = IndexIn(kind, name);
    if (index >= 0)
        return index;
    if (kind == FamilyListMgr::UnitCapsFamily)
        dbFatalfAux("%s: Unknown family '%s' in the Unitcaps file. Make sure the family is added to "
                    "Scripts\\FamilyList.lua under the unitcapsFamily section",
                    ScriptName(script), name);
    else
        dbFatalfAux("%s: Unknown shiptype '%s' in the Unitcaps file. Make sure the shiptype is added to "
                    "Scripts\\FamilyList.lua under the unitcapsShipType section",
                    ScriptName(script), name);
    return -1;
}

// The race an override names; -1 after the fatal report for id 0, which is both "not in the list"
// and the list's first race: neither can be given an override.
int32_t OverrideRace(const char* race, const char* script)
{
    const int32_t id = Race::GetIdFromName(race);
    if (id != 0)
        return id;
    dbFatalfAux("%s: Unknown Race '%s' in the Unitcaps file. Make sure it is defined in Scripts\\Race.lua",
                ScriptName(script), race);
    return -1;
}

void SetForEveryRace(UnitCaps::CapsByRace& table, int32_t index, uint32_t cap)
{
    for (auto& race : table)
        race[index] = cap;
}

}  // namespace

// A call that fails has made its fatal report; the script stops there (a Lua error, which unwinds
// through the binding with nothing of ours left to destroy on the way).
void UnitCaps::StopScriptUnless(bool done)
{
    if (!done && m_script != nullptr)
        lua_error(m_script->GetState(), "the unit caps script names what the game does not know");
}

void UnitCaps::ScriptFamily(const char* family, unsigned int cap) { StopScriptUnless(UnitCapsFamily(family, cap)); }

void UnitCaps::ScriptFamilyOverride(const char* race, const char* family, unsigned int cap)
{
    StopScriptUnless(UnitCapsFamilyOverride(race, family, cap));
}

void UnitCaps::ScriptShipType(const char* shipType, unsigned int cap)
{
    StopScriptUnless(UnitCapsShipType(shipType, cap));
}

void UnitCaps::ScriptShipTypeOverride(const char* race, const char* shipType, unsigned int cap)
{
    StopScriptUnless(UnitCapsShipTypeOverride(race, shipType, cap));
}

bool UnitCaps::LoadUnitCap(const char* path)
{
    m_lastLoaded = path != nullptr ? path : "";
    Clear();
    LuaConfig config("");
    bool ran = false;
    {
        // The four functions on the typed binding glue, which refuses a wrong argument type with
        // the function's usage; released before the state they are bound into.
        using LuaBinding::Bind;
        const LuaBinding::Obj bindings[] = {
            Bind(&config, "UC_Family", "UC_Family(family, cap)", this, &UnitCaps::ScriptFamily),
            Bind(&config, "UC_FamilyOverride", "UC_FamilyOverride(race, family, cap)", this,
                 &UnitCaps::ScriptFamilyOverride),
            Bind(&config, "UC_ShipType", "UC_ShipType(shipType, cap)", this, &UnitCaps::ScriptShipType),
            Bind(&config, "UC_ShipTypeOverride", "UC_ShipTypeOverride(race, shipType, cap)", this,
                 &UnitCaps::ScriptShipTypeOverride),
        };
        m_script = &config;
        m_loading = m_lastLoaded.c_str();
        const uint32_t fatalBefore = dbFatalReportCount();
        ran = config.LoadFile(m_lastLoaded.c_str());
        m_loading = nullptr;
        m_script = nullptr;
        // A call the script made with a name nobody knows ends the load, even where the script
        // went on.
        ran = ran && dbFatalReportCount() == fatalBefore;
    }
    if (!ran) {
        dbTracefAux("UnitCaps: the unit caps script %s did not load", m_lastLoaded.c_str());
        return false;
    }
    return true;
}

void UnitCaps::GrowToRaces()
{
    const size_t races = Race::GetRaceCount();
    if (m_familyUnitCaps.size() < races)
        m_familyUnitCaps.resize(races);
    if (m_shipTypeUnitCaps.size() < races)
        m_shipTypeUnitCaps.resize(races);
}

bool UnitCaps::UnitCapsFamily(const char* family, uint32_t cap)
{
    const int32_t index = Lookup(FamilyListMgr::UnitCapsFamily, family, m_loading);
    if (index < 0)
        return false;
    GrowToRaces();
    SetForEveryRace(m_familyUnitCaps, index, cap);
    return true;
}

bool UnitCaps::UnitCapsFamilyOverride(const char* race, const char* family, uint32_t cap)
{
    // The race is looked at before the family.
    const int32_t id = OverrideRace(race, m_loading);
    const int32_t index = id < 0 ? -1 : Lookup(FamilyListMgr::UnitCapsFamily, family, m_loading);
    if (index < 0)
        return false;
    GrowToRaces();
    m_familyUnitCaps[static_cast<size_t>(id)][index] = cap;
    return true;
}

bool UnitCaps::UnitCapsShipType(const char* shipType, uint32_t cap)
{
    const int32_t index = Lookup(FamilyListMgr::UnitCapsShipType, shipType, m_loading);
    if (index < 0)
        return false;
    GrowToRaces();
    SetForEveryRace(m_shipTypeUnitCaps, index, cap);
    return true;
}

bool UnitCaps::UnitCapsShipTypeOverride(const char* race, const char* shipType, uint32_t cap)
{
    const int32_t id = OverrideRace(race, m_loading);
    const int32_t index = id < 0 ? -1 : Lookup(FamilyListMgr::UnitCapsShipType, shipType, m_loading);
    if (index < 0)
        return false;
    GrowToRaces();
    // Every race, the first among them, must have the ship type before one race's cap differs.
    for (const auto& caps : m_shipTypeUnitCaps) {
        if (caps.count(index) == 0) {
            dbFatalfAux("%s: ShipType '%s' should be defined for all races before using an override for the '%s' race.",
                        ScriptName(m_loading), shipType, race);
            return false;
        }
    }
    m_shipTypeUnitCaps[static_cast<size_t>(id)][index] = cap;
    return true;
}

bool UnitCaps::GetUnitCaps(const CapsByRace& caps, int32_t race, int32_t key, uint32_t& out)
{
    if (race < 0 || static_cast<size_t>(race) >= caps.size())
        return false;
    const auto& map = caps[static_cast<size_t>(race)];
    const auto found = map.find(key);
    if (found == map.end())
        return false;
    out = found->second;
    return true;
}

uint32_t UnitCaps::GetFamilyUnitCaps(int32_t race, int32_t family) const
{
    uint32_t cap = kNoFamilyCap;
    return GetUnitCaps(m_familyUnitCaps, race, family, cap) ? cap : kNoFamilyCap;
}

uint32_t UnitCaps::GetShipTypeUnitCaps(int32_t race, int32_t shipType) const
{
    uint32_t cap = kNoShipTypeCap;
    return GetUnitCaps(m_shipTypeUnitCaps, race, shipType, cap) ? cap : kNoShipTypeCap;
}

void UnitCaps::Clear()
{
    m_familyUnitCaps.clear();
    m_shipTypeUnitCaps.clear();
}

// ---- Saving -----------------------------------------------------------------------------------

namespace {

bool SaveFamilies(void* member, SaveGameData* data, SaveType)
{
    UnitCaps::saveMap(data, static_cast<UnitCaps*>(member)->m_familyUnitCaps);
    return true;
}
bool LoadFamilies(void* member, SaveGameData* data)
{
    return UnitCaps::loadMap(data, static_cast<UnitCaps*>(member)->m_familyUnitCaps);
}
bool SaveShipTypes(void* member, SaveGameData* data, SaveType)
{
    UnitCaps::saveMap(data, static_cast<UnitCaps*>(member)->m_shipTypeUnitCaps);
    return true;
}
bool LoadShipTypes(void* member, SaveGameData* data)
{
    return UnitCaps::loadMap(data, static_cast<UnitCaps*>(member)->m_shipTypeUnitCaps);
}

// The rows' member is the object itself (offset 0): each table goes through its own pair.
constexpr SaveData kRows[] = {
    SaveRow::Custom("m_familyUnitCaps", 0, &SaveFamilies, &LoadFamilies, SDF_Determ),
    SaveRow::Custom("m_shipTypeUnitCaps", 0, &SaveShipTypes, &LoadShipTypes, SDF_Determ),
};

}  // namespace

bool UnitCaps::save(SaveGameData* data, SaveType type) { return data->saveChunksOf(*this, "UnitCaps", this, kRows, type); }

bool UnitCaps::restore(SaveGameData* data) { return data->readChunksOf(*this, "UnitCaps", this, kRows); }

void UnitCaps::saveMap(SaveGameData* data, const CapsByRace& caps)
{
    SaveStream* s = data->getStream();
    s->writeToken("UnitCapsMap");
    s->Write(static_cast<uint32_t>(caps.size()));
    for (const auto& race : caps) {
        s->Write(static_cast<uint32_t>(race.size()));
        for (const auto& [key, cap] : race) {
            s->writeEntry(&key, 4);
            s->writeEntry(&cap, 4);
        }
    }
    s->writeNewLine();
}

bool UnitCaps::loadMap(SaveGameData* data, CapsByRace& caps)
{
    // A record without the table leaves the caps as they were.
    if (!data->seekToToken("UnitCapsMap"))
        return true;
    SaveStream* s = data->getStream();
    uint32_t races = 0;
    if (!s->Read(races))
        return false;
    // More races than the game knows would index past the race list.
    if (races > Race::GetRaceCount()) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "the unit caps name %u races, the race list holds %u", races,
                      Race::GetRaceCount());
        data->refuse(reason);
        return false;
    }
    CapsByRace loaded(races);
    for (auto& race : loaded) {
        uint32_t entries = 0;
        if (!s->Read(entries) || !data->countFits("unit caps", entries, 8))
            return false;
        for (uint32_t i = 0; i < entries; ++i) {
            int32_t key = 0;
            uint32_t cap = 0;
            if (!s->readEntry(&key, 4) || !s->readEntry(&cap, 4))
                return false;
            race[key] = cap;
        }
    }
    caps = std::move(loaded);
    return true;
}
