/*
 * Fills a table of supply limits and family display settings per race by running Lua rules files,
 * and answers queries by adding a player's own addition to its race's limit. The functions
 * registered with Lua are static, so they reach the object being loaded through gLoading, and
 * m_currentRace tells them which race to change. LoadUnitCap sizes the tables before the files
 * run, as script calls write into existing slots. Queries check indices against the counts, so
 * counts and tables must change together. A save writes the counts first, because the tables carry
 * no sizes.
 */
#include "Source/Engine/UnitCaps/UnitCaps.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The caps that the unit-cap file functions write to while LoadUnitCap runs (game thread only).
UnitCaps* gLoading = nullptr;

// Bounds from above only: 300 becomes 250, while -5 stays -5. NaN fails the comparison and would
// come out as 250, so callers that take outside values test for NaN first.
float Capped(float value) { return value < UnitCaps::kMaxLimit ? value : UnitCaps::kMaxLimit; }

const FamilyList& SupplyFamilies() { return FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps); }

void SetDisplay(Family& family, const std::string& text)
{
    // The unlocalized text is kept because it is what a save stores; LoadTables passes it through
    // here again to rebuild the display string. If the conversion fails, the display string is
    // empty.
    family.stringParam = text;
    wchar_t display[351] = {};
    family.displayString = Localizer::ConvertLocIDToLocalized(text.c_str(), display, 351) ? display : L"";
}

}  // namespace

// The functions the unit-cap files call: a supply family's name first (looked up with the
// family list's trace for a missing name; such a call changes nothing), then the value.
struct UnitCapsScriptAccess {
    // Runs fn on the limit and the family copy of each race the current file applies to. Both are
    // passed by reference, so fn changes the tables directly.
    template <class Fn>
    static int Apply(lua_State* L, Fn fn)
    {
        // lua_type rather than lua_isstring, which would also accept a number as the family name.
        if (gLoading == nullptr || lua_type(L, 1) != LUA_TSTRING)
            return 0;
        const int family = SupplyFamilies().GetFamilyIndex(lua_tostring(L, 1), false, false);
        // The index comes from the live family list, but the tables were sized when the load
        // began, so it is checked against the table size as well.
        if (family < 0 || family >= gLoading->m_groupCount)
            return 0;
        for (int32_t race = 0; race < gLoading->m_raceCount; ++race) {
            // With -1 no race is skipped; with 2 only the third entry is written.
            if (gLoading->m_currentRace != -1 && gLoading->m_currentRace != race)
                continue;
            UnitCaps::RaceSupply& supply = gLoading->m_raceSupplies[race];
            fn(supply.limits[family], supply.families[family]);
        }
        // Lua takes this as the number of results, so the script functions return nothing to the
        // file.
        return 0;
    }

    static int supplyLimit(lua_State* L)
    {
        // lua_tonumber gives 0 for a missing or non-numeric argument, so a call with only a family
        // name sets its limit to 0.
        const float value = static_cast<float>(lua_tonumber(L, 2));
        // A limit that is not a number (NaN) would pass every comparison: it counts as none.
        const float limit = value == value ? Capped(value) : 0.0f;
        // The limit is replaced, not added to, so the last file to name a family decides.
        return Apply(L, [limit](float& stored, Family&) { stored = limit; });
    }

    static int supplyDesc(lua_State* L)
    {
        const std::string text = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
        return Apply(L, [&text](float&, Family& family) { SetDisplay(family, text); });
    }

    static int supplyShow(lua_State* L)
    {
        // A missing value gives an empty text, which matches neither word below and so selects
        // ShowNotEmpty, as an unknown word does. Case is ignored.
        const char* text = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
        int32_t mode = Family::ShowNotEmpty;
        if (strcasecmp(text, "never") == 0)
            mode = Family::ShowNever;
        else if (strcasecmp(text, "always") == 0)
            mode = Family::ShowAlways;
        return Apply(L, [mode](float&, Family& family) { family.show = mode; });
    }

    static int supplyIndent(lua_State* L)
    {
        // Outside the range of an int the conversion is undefined: such an indent counts as none.
        const double value = lua_tonumber(L, 2);
        // NaN fails both comparisons and gives 0. The cast drops the fraction: 2.9 becomes 2.
        const int32_t indent = value > -1.0e6 && value < 1.0e6 ? static_cast<int32_t>(value) : 0;
        return Apply(L, [indent](float&, Family& family) { family.indent = indent; });
    }
};

struct UnitCapsSaveAccess {
    static const SaveData rows[4];
};

// The tables follow their counts and, like them, stay out of deterministic saves.
constexpr SaveData UnitCapsSaveAccess::rows[4] = {
    SaveRow::Plain("groupCount", QV_SAVE_OFFSET(UnitCaps, m_groupCount), 4, 1, SDF_None),
    SaveRow::Plain("raceCount", QV_SAVE_OFFSET(UnitCaps, m_raceCount), 4, 1, SDF_None),
    SaveRow::Plain("playerCount", QV_SAVE_OFFSET(UnitCaps, m_playerCount), 4, 1, SDF_None),
    SaveRow::Custom("supplies", 0, &UnitCaps::SaveTables, &UnitCaps::LoadTables, SDF_None),
};

// Each player's row is as wide as m_groupCount is now, so this belongs after LoadUnitCap. Earlier
// additions are lost, and a negative count gives an empty table.
void UnitCaps::SetPlayerCount(int32_t count)
{
    m_playerCount = count > 0 ? count : 0;
    m_playerSupplies.assign(static_cast<size_t>(m_playerCount), std::vector<float>(static_cast<size_t>(m_groupCount)));
}

// SetPlayerCount replaces the table before `additions` is read, so `additions` must not be the
// vector that getPlayerSupplies refers to: pass a copy.
void UnitCaps::SetPlayerSupplies(int32_t count, const std::vector<std::vector<float>>& additions)
{
    SetPlayerCount(count);
    for (size_t p = 0; p < m_playerSupplies.size() && p < additions.size(); ++p) {
        // Rows and entries beyond the table are dropped and missing ones stay 0. NaN also becomes
        // 0, and the rest is capped.
        for (size_t f = 0; f < m_playerSupplies[p].size() && f < additions[p].size(); ++f)
            m_playerSupplies[p][f] = additions[p][f] == additions[p][f] ? Capped(additions[p][f]) : 0.0f;
    }
}

// m_groupCount stays as it is; with m_raceCount at 0, the race lookups already find nothing.
void UnitCaps::ClearRaces()
{
    m_raceSupplies.clear();
    m_raceCount = 0;
}

void UnitCaps::ClearPlayers()
{
    m_playerSupplies.clear();
    m_playerCount = 0;
}

void UnitCaps::LoadRulesFiles(LuaConfig& config, const char* fileName)
{
    const GameSettings* settings = GameSettings::Instance();
    const std::string rules = settings != nullptr ? settings->getRulesPaths() : std::string();
    // The file name is the outer loop, so a named file overrides the defaults of every folder. For
    // rules "A,B" the order is A's Default.lua, B's Default.lua, A's named file, B's named file.
    for (const char* name : {"Default.lua", fileName}) {
        size_t start = 0;
        // Splits the comma list. For "a,,b" (size 4), start runs 0, 2, 3, 5 and the pieces are
        // "a", an empty one that is skipped, and "b". Setting start past the size ends the loop
        // after the last piece.
        while (start <= rules.size()) {
            const size_t comma = rules.find(',', start);
            const std::string folder = rules.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            start = comma == std::string::npos ? rules.size() + 1 : comma + 1;
            if (folder.empty())
                continue;
            const std::string base = "data:Scripts\\Rules\\" + folder + "\\UnitCaps\\";
            FilePath::FindState state;
            char found[512];
            for (bool more = FilePath::FindFirst((base + name).c_str(), found, &state); more;
                 more = FilePath::FindNext(found, &state)) {
                if (!config.LoadFile((base + found).c_str()))
                    dbTracefAux("UnitCaps: the unit-cap file (%s%s) does not load; it is left out", base.c_str(), found);
            }
        }
    }
}

// The player additions are emptied too. A caller that wants to keep them copies them first and
// hands them to SetPlayerSupplies afterwards, as Universe::postRestore does. A file that fails to
// load does not change the result.
bool UnitCaps::LoadUnitCap(const char* fileName)
{
    m_loaded = fileName != nullptr ? fileName : "";
    ClearPlayers();
    ClearRaces();
    const FamilyList& families = SupplyFamilies();
    m_groupCount = families.size();
    m_raceCount = Race::GetRaceCount();
    m_raceSupplies.resize(static_cast<size_t>(m_raceCount));
    // Each race gets its own copies of the families, so a description, show mode or indent set for
    // one race leaves the others and the shared list alone.
    for (RaceSupply& supply : m_raceSupplies) {
        supply.limits.assign(static_cast<size_t>(m_groupCount), 0.0f);
        supply.families.clear();
        for (int32_t i = 0; i < m_groupCount; ++i)
            supply.families.push_back(*families.GetFamily(i));
    }

    LuaConfig config("UnitCaps");
    config.RegisterCFunc("supplyLimit", &UnitCapsScriptAccess::supplyLimit);
    config.RegisterCFunc("supplyDesc", &UnitCapsScriptAccess::supplyDesc);
    config.RegisterCFunc("supplyShow", &UnitCapsScriptAccess::supplyShow);
    config.RegisterCFunc("supplyIndent", &UnitCapsScriptAccess::supplyIndent);
    // The previous pointer is put back at the end, so a load started while another is running does
    // not cut off the outer one's script calls.
    UnitCaps* const outer = gLoading;
    gLoading = this;
    m_currentRace = -1;
    LoadRulesFiles(config, m_loaded.c_str());
    // Race files run after the rules files and so override them. Race 0 is not visited and keeps
    // what the rules files set.
    for (int32_t race = 1; race < m_raceCount; ++race) {
        m_currentRace = race;
        Race::GatherRaceData(race, config, "UnitCaps", "Default.lua");
        Race::GatherRaceData(race, config, "UnitCaps", m_loaded.c_str());
    }
    m_currentRace = -1;
    gLoading = outer;
    return true;
}

float UnitCaps::GetRaceSupply(int32_t race, int32_t family) const
{
    if (race < 0 || race >= m_raceCount || family < 0 || family >= m_groupCount)
        return 0.0f;
    return m_raceSupplies[static_cast<size_t>(race)].limits[static_cast<size_t>(family)];
}

// The two parts are looked up separately: a player index outside the additions still gets the
// race's limit, and the reverse.
float UnitCaps::GetPlayerSupply(const Player* player, int32_t family) const
{
    if (player == nullptr || family < 0 || family >= m_groupCount)
        return 0.0f;
    float supply = 0.0f;
    if (player->m_playerIndex >= 0 && player->m_playerIndex < m_playerCount)
        supply += m_playerSupplies[static_cast<size_t>(player->m_playerIndex)][static_cast<size_t>(family)];
    if (player->m_raceID < static_cast<uint32_t>(m_raceCount))
        supply += m_raceSupplies[player->m_raceID].limits[static_cast<size_t>(family)];
    // Each part may be within the cap while the sum is not: 240 + 30 gives 250.
    return Capped(supply);
}

const Family* UnitCaps::GetPlayerFamilyDef(const Player* player, int32_t family) const
{
    if (player == nullptr || family < 0 || family >= m_groupCount ||
        player->m_raceID >= static_cast<uint32_t>(m_raceCount))
        return nullptr;
    // Points into the race's vector, so it is valid only until the next load, clear or restore of
    // the tables.
    return &m_raceSupplies[player->m_raceID].families[static_cast<size_t>(family)];
}

// ---- Saving -----------------------------------------------------------------------------------

bool UnitCaps::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<UnitCapsSaveAccess::rows>(data, "UnitCaps", this, type);
}

bool UnitCaps::restore(SaveGameData* data) { return data->readChunks("UnitCaps", this, UnitCapsSaveAccess::rows); }

// The row's member is the object itself (offset 0).
bool UnitCaps::SaveTables(void* member, SaveGameData* data, SaveType)
{
    const auto* caps = static_cast<const UnitCaps*>(member);
    SaveStream* s = data->getStream();
    // No sizes are written here. LoadTables must read in exactly this order and relies on the
    // three counts from the rows before it.
    for (const std::vector<float>& player : caps->m_playerSupplies) {
        for (const float value : player)
            s->Write(value);
    }
    for (const RaceSupply& race : caps->m_raceSupplies) {
        for (const float value : race.limits)
            s->Write(value);
        for (const Family& family : race.families) {
            s->Write(family.name.c_str());
            s->Write(family.stringParam.c_str());
            s->Write(static_cast<float>(family.show));
            s->Write(static_cast<float>(family.indent));
        }
    }
    return true;
}

bool UnitCaps::LoadTables(void* member, SaveGameData* data)
{
    auto* caps = static_cast<UnitCaps*>(member);
    SaveStream* s = data->getStream();
    // Counts beyond what a game can hold are damage, not a reason to allocate without end.
    if (caps->m_groupCount < 0 || caps->m_groupCount > 4096 || caps->m_raceCount < 0 || caps->m_raceCount > 4096 ||
        caps->m_playerCount < 0 || caps->m_playerCount > 4096) {
        dbFatalfAux("UnitCaps: the saved counts (%d families, %d races, %d players) are damaged", caps->m_groupCount,
                    caps->m_raceCount, caps->m_playerCount);
        // Counts and tables are emptied together, so later queries return 0 or null instead of
        // indexing missing rows.
        caps->m_groupCount = caps->m_raceCount = caps->m_playerCount = 0;
        caps->m_raceSupplies.clear();
        caps->m_playerSupplies.clear();
        return false;
    }
    const auto groups = static_cast<size_t>(caps->m_groupCount);
    caps->m_playerSupplies.assign(static_cast<size_t>(caps->m_playerCount), std::vector<float>(groups));
    // The additions are read unchecked here; Universe::postRestore passes them through
    // SetPlayerSupplies, which caps them and turns NaN into 0.
    for (std::vector<float>& player : caps->m_playerSupplies) {
        for (float& value : player)
            s->Read(value);
    }
    caps->m_raceSupplies.assign(static_cast<size_t>(caps->m_raceCount), RaceSupply());
    for (RaceSupply& race : caps->m_raceSupplies) {
        race.limits.assign(groups, 0.0f);
        for (float& value : race.limits) {
            s->Read(value);
            value = value == value ? Capped(value) : 0.0f;
        }
        // A stream that ends early stops this loop, and the return value below reports the
        // failure.
        for (size_t i = 0; i < groups && !s->overran(); ++i) {
            std::string name;
            std::string text;
            float show = 0.0f;
            float indent = 0.0f;
            s->Read(&name);
            s->Read(&text);
            s->Read(show);
            s->Read(indent);
            Family family(name);
            SetDisplay(family, text);
            // Small whole numbers are exact in a float, so comparing with == works. Any other
            // value falls back to ShowNotEmpty.
            family.show = show == 1.0f ? Family::ShowAlways : show == 2.0f ? Family::ShowNever : Family::ShowNotEmpty;
            family.indent = indent > -1000.0f && indent < 1000.0f ? static_cast<int32_t>(indent) : 0;
            race.families.push_back(family);
        }
    }
    return !s->overran();
}
