// The colours a persistent fleet brings: this edition's fleets keep the base and stripe colours.
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// An entry's colour (r, g, b) when it has three numbers under the key; else the colour stays.
void EntryColour(LuaConfig& fleet, const char* key, vector4& colour)
{
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (fleet.GetType(key) == LuaConfig::LT_Table && fleet.GetFloatArray(key, rgb, 3) == 3)
        colour = vector4(rgb[0], rgb[1], rgb[2], 1.0f);
}

}  // namespace

void TeamColourRegistry::LoadPersistentData(LuaConfig& fleet)
{
    if (fleet.GetType("TeamColours") != LuaConfig::LT_Table)
        return;
    // Handle 0 of the fleet's saved colours is the first one appended now.
    m_loadedCount = count();
    fleet.PushTable("TeamColours");
    for (LuaConfig::Iterator entry; fleet.NextEntry(entry);) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        vector4 base(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 stripe(1.0f, 1.0f, 1.0f, 1.0f);
        fleet.PushTable(entry.name.c_str());
        EntryColour(fleet, "baseColour", base);
        EntryColour(fleet, "stripeColour", stripe);
        fleet.PopTable();
        TeamColour appended;
        appended.setTeamColours(base, stripe);
        AddTeamColour(appended);
    }
    fleet.PopTable();
}
