// This edition's overlay start-up: the object templates of the overlay file, each only when its
// table is there; the display functions come with the legacy interface.
#include "Source/Engine/ATI.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Empty until the interface's meshes make the bar graphics.
std::vector<UIGraphicMesh2D*> ATIHealthBars;
std::vector<UIGraphicMesh2D*> ATIHealthBarOutlines;

std::string ATILoadPath = "DATA:UI\\ATI\\ATI.lua";

namespace {

constexpr uint32_t kWarnOverlayStart = 0x41544920;  // 'ATI '
// The render script library, registered by name: the overlay file may switch the world's drawing.
constexpr char kRenderLibrary[] = "luarender";
bool gStarted = false;

// stand-in: qv_commandui_prevel
void CountBars(LuaConfig& config, const char* table)
{
    if (config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        if (it.type == LuaConfig::LT_Table)
            StandIn::record(table);
    config.PopTable();
}

}  // namespace

ATITemplateSubsystem::ATITemplateSubsystem(LuaConfig& config, const char* name) : ATITemplateHealth(config, name) {}

bool ATIIsStarted() { return gStarted; }

bool ATIStartup()
{
    ATIShutdown();
    ATIPossibleVisFlagsAdd(ATIVisibilityFlags);
    gStarted = true;
    LuaConfig config(ATILoadPath.c_str());
    config.RegisterLibrary(kRenderLibrary);
    const bool loaded = config.LoadFile(ATILoadPath.c_str());
    if (loaded) {
        ATIBuildTemplates(config);
        // The bar graphics come with the interface's meshes: each entry is only counted.
        CountBars(config, "healthBars");
        CountBars(config, "healthBarOutlines");
    } else {
        dbWarningfAux(kWarnOverlayStart, "Overlay file '%s' could not be loaded; no overlay is drawn.", ATILoadPath.c_str());
    }
    config.DeRegisterLibrary(kRenderLibrary);
    return true;
}

bool ATIShutdown()
{
    ATIDeleteTemplates();
    if (gStarted)
        ATIPossibleVisFlagsRemove(ATIVisibilityFlags);
    gStarted = false;
    return true;
}
