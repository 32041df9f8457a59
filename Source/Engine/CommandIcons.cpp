// The command table's icons and names: the row names come from the edition's Command.h
// (CommandIcons::kRowNames), the icons from "data:UI\CommandIcons\CommandIcons.lua", made and
// deleted by the icon hooks the interface installs. Game thread only.
#include <strings.h>

#include <cstring>

#include "Source/Engine/Command.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Indexed by command kind, as the row names are.
UIGraphicTexture2D* g_commandIcons[CommandIcons::kRowCount] = {};

bool InTable(CommandType type) { return type >= 0 && type < CommandIcons::kRowCount; }

}  // namespace

const char* commandNameGet(CommandType type) { return InTable(type) ? CommandIcons::kRowNames[type] : ""; }

UIGraphicTexture2D* commandIconGet(CommandType type) { return InTable(type) ? g_commandIcons[type] : nullptr; }

bool commandIconsStartup()
{
    LuaConfig config("");
    if (!config.LoadFile(CommandIcons::kFile)) {
        dbTracefAux("Command icons: could not load %s; the commands have no icons", CommandIcons::kFile);
        return false;
    }
    config.PushTable("icons");
    LuaConfig::Iterator entry;
    char key[CommandIcons::kKeyBuffer];
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table) {
            dbTracefAux("Command icons: %s: the entry \"%s\" is not a table; the icons after it are not read",
                        CommandIcons::kFile, entry.name.c_str());
            break;
        }
        // The key as the buffer holds it: a longer one is cut.
        std::strncpy(key, entry.name.c_str(), sizeof key - 1);
        key[sizeof key - 1] = '\0';
        bool named = false;
        for (int32_t row = 0; row < CommandIcons::kRowCount && !named; ++row) {
            if (strcasecmp(CommandIcons::kRowNames[row], key) != 0)
                continue;
            named = true;
            if (g_commandIcons[row] == nullptr) {
                config.PushTable(entry.name.c_str());
                g_commandIcons[row] = SimHooks::interface().makeIcon(config);
                config.PopTable();
            }
        }
        if (!named)
            dbTracefAux("Command icons: %s: the key \"%.64s\" names no command; skipped", CommandIcons::kFile, key);
    }
    config.PopTable();
    return true;
}

bool commandIconsShutdown()
{
    for (UIGraphicTexture2D*& icon : g_commandIcons) {
        if (icon != nullptr)
            SimHooks::interface().deleteIcon(icon);
        icon = nullptr;
    }
    return true;
}
