/*
 * Reads and writes render settings through the one definition set HELP_Defs() returns: the getters
 * look up a single identifier, the map functions carry configured values to the options code's
 * entries and back.
 */
#include "Source/Render/GL/gfxEnv.h"

#include "Source/Render/GL/gfxScript.h"

int GFX_envGetEntry(unsigned identifier)
{
    const HELP_DefData* def = HELP_Defs().find(identifier);
    return def != nullptr ? def->seen : -1;
}

int GFX_envGetEntryStatic(unsigned identifier)
{
    const HELP_DefData* def = HELP_Defs().find(identifier);
    return def != nullptr ? def->base : -1;
}

void GFX_envGetProfiled(std::map<uint32_t, envEntry>& entries)
{
    const HELP_DefSet& defs = HELP_Defs();
    if (defs.empty())
        return;
    for (const auto& [identifier, def] : defs.all()) {
        if (!def.userSetting)
            continue;
        const auto it = entries.find(identifier);
        if (it != entries.end()) {
            // Only the current value is refreshed, so a choice already stored in the entry's toSet
            // or chosen survives.
            it->second.current = def.base;
            continue;
        }
        // A new entry keeps toSet at -3, so handing the map straight back to GFX_envSetEntries
        // leaves this setting alone.
        envEntry entry;
        entry.name = def.name;
        entry.identifier = identifier;
        entry.current = def.base;
        entries.emplace(identifier, entry);
    }
}

void GFX_envSetEntries(const std::map<uint32_t, envEntry>& entries)
{
    HELP_DefSet& defs = HELP_Defs();
    if (defs.empty())
        return;
    for (const auto& [identifier, entry] : entries) {
        // -3 is the mark of an entry never given a value: it leaves the setting as it is.
        if (entry.toSet == -3)
            continue;
        if (HELP_DefData* def = defs.find(identifier))
            def->setValue(entry.toSet, DEF_Base);
    }
}
