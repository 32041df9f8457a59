/*
 * Fills the class-wide colour tables from a Lua file and turns modifier effects into entries to
 * draw. The first addEffect on an object runs init, which passes each table to ReadColours; a
 * multiplier or ability effect then copies its kind's colour into a new entry. Because colours are
 * copied, a later init or resetColours does not change entries already made. The tables are
 * shared, so a read through one object also sets what others copy afterwards.
 */
#include "Source/Engine/Modifiers/ModifierUIInfo.h"

#include "Source/Engine/Modifiers/Modifier.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ModifierUIInfoStatics {
vector4 s_abilities[kAbilityCount];
vector4 s_multipliers[kMultiplierCount];
}  // namespace ModifierUIInfoStatics

namespace {

// Walks one table of the file: every entry whose value is a table sets the colour of the kind
// `kindOf` names, into `colours` (of `count`).
void ReadColours(LuaConfig& config, const char* table, int32_t (*kindOf)(const std::string&), vector4* colours,
                 int32_t count, const char* path)
{
    if (config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        // A kind outside the array is folded to 0, so several such entries share slot 0 and the
        // last valid colour read stays.
        int32_t kind = kindOf(entry.name);
        if (kind < 0 || kind >= count)
            kind = 0;
        // Pushed only after the type check, so a skipped entry needs no pop.
        config.PushTable(entry.name.c_str());
        float rgba[4] = {};
        if (config.GetType("colour") == LuaConfig::LT_Table) {
            if (config.GetFloatArray("colour", rgba, 4) == 4)
                colours[kind] = vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
            else
                dbTracefAux("%s: %s.%s.colour needs four numbers; the colour stays", path, table, entry.name.c_str());
        }
        config.PopTable();
    }
    config.PopTable();
}

}  // namespace

bool ModifierUIInfo::init(const char* path)
{
    LuaConfig config("modifiers");
    if (!config.LoadFile(path)) {
        dbTracefAux("ModifierUIInfo: could not read %s; modifier spheres keep their colours", path);
        return false;
    }
    ReadColours(config, "Abilities", &ModifierUIInfoStatics::abilityKind, ModifierUIInfoStatics::s_abilities,
                ModifierUIInfoStatics::kAbilityCount, path);
    ReadColours(config, "Multipliers", &ModifierUIInfoStatics::multiplierKind, ModifierUIInfoStatics::s_multipliers,
                ModifierUIInfoStatics::kMultiplierCount, path);
    return true;
}

void ModifierUIInfo::resetColours()
{
    for (vector4& colour : ModifierUIInfoStatics::s_abilities)
        colour = vector4();
    for (vector4& colour : ModifierUIInfoStatics::s_multipliers)
        colour = vector4();
}

void ModifierUIInfo::addEffect(const ModifierEffect* effect)
{
    if (!m_initialised) {
        // Set whatever init returns: an unreadable file is tried once per object, not for every
        // effect, until clear().
        m_initialised = true;
        init();
    }
    // dynamic_cast of a null effect gives null, so null falls through both branches.
    if (const auto* multiplier = dynamic_cast<const ModifierMultiplier*>(effect)) {
        const int32_t type = multiplier->m_type >= 0 && multiplier->m_type < ModifierUIInfoStatics::kMultiplierCount
                                 ? multiplier->m_type
                                 : 0;
        Entry entry;
        entry.colour = ModifierUIInfoStatics::s_multipliers[type];
        entry.radius = multiplier->m_radius;
        entry.isMultiplier = true;
        // Keeps the raw type although the colour index was folded: type 46 takes colour 0 but is
        // stored as 46.
        entry.multiplierType = multiplier->m_type;
        m_entries.push_back(entry);
    } else if (const auto* ability = dynamic_cast<const ModifierAbility*>(effect)) {
        const int32_t type =
            ability->m_ability >= 0 && ability->m_ability < ModifierUIInfoStatics::kAbilityCount ? ability->m_ability : 0;
        Entry entry;
        entry.colour = ModifierUIInfoStatics::s_abilities[type];
        entry.radius = ability->m_radius;
        entry.abilityType = ability->m_ability;
        m_entries.push_back(entry);
    }
}
