// The front end's three screen maps and their reading from the interface's settings file, the same
// in every program built on these screens (SpaghettiFrontEnd.h).
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

UI::UIScreenMap SpaghettiFrontEnd::ms_mapAppScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapGameScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapTransScreens;

// stand-in: none
void SpaghettiFrontEnd::LoadScreenMaps()
{
    StandIn::record("SpaghettiFrontEnd::LoadScreenMaps");
    LuaConfig config("");
    if (!config.LoadFile("DATA:\\UI\\NewUI\\UISettings.lua")) {
        dbTracefAux("FrontEnd: DATA:\\UI\\NewUI\\UISettings.lua does not load; the screen maps stay as they were");
        return;
    }
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->LoadScreenMapFromSection(config, ms_mapAppScreens, "FrontEndScreens");
    screens->LoadScreenMapFromSection(config, ms_mapGameScreens, "GameScreens");
    screens->LoadScreenMapFromSection(config, ms_mapTransScreens, "TransientScreens");
}
