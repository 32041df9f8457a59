#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool SpaghettiFrontEnd::g_skipIntroMovie = false;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapAppScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapGameScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapTransScreens;

void SpaghettiFrontEnd::StartupFrontend(FrontEnd::FEStartupCode code)
{
    StandIn::record("SpaghettiFrontEnd::StartupFrontend", static_cast<uint32_t>(code));
}

void SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FEShutdownCode code)
{
    StandIn::record("SpaghettiFrontEnd::ShutdownFrontend", static_cast<uint32_t>(code));
}

void SpaghettiFrontEnd::ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2)
{
    StandIn::record("SpaghettiFrontEnd::ShowLoadingScreen", (image != nullptr ? 1u : 0u) |
                                                                (title1 != nullptr ? 2u : 0u) |
                                                                (title2 != nullptr ? 4u : 0u));
}

void SpaghettiFrontEnd::LoadScreenMaps()
{
    StandIn::record("SpaghettiFrontEnd::LoadScreenMaps");
    LuaConfig config("");
    if (!config.LoadFile("DATA:\\UI\\NewUI\\UISettings.lua"))
        return;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->LoadScreenMapFromSection(config, ms_mapAppScreens, "FrontEndScreens");
    screens->LoadScreenMapFromSection(config, ms_mapGameScreens, "GameScreens");
    screens->LoadScreenMapFromSection(config, ms_mapTransScreens, "TransientScreens");
}

void SpaghettiFrontEnd::ShowDemoScreen()
{
    StandIn::record("SpaghettiFrontEnd::ShowDemoScreen");
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (!screens->IsCreated() || !FilePath::FileExists("data:ui\\newui\\DemoScreen.lua"))
        return;
    if (screens->FindScreen("DemoScreen", false) == nullptr) {
        screens->LoadScreen("data:ui\\newui\\DemoScreen.lua", "DemoScreen", "UIScreen", true);
        screens->Flush();
    }
    screens->ActivateScreen("DemoScreen", UI::ST_Add);
    // The demo's question counts down from 30 seconds and then cancels itself.
    if (FilePath::FileExists("data:ui\\newui\\YesNoDialog.lua"))
        if (auto* dialog = dynamic_cast<UI::UIDialog*>(MenuSupport::ShowYesNoDialog(L"Hold the line?", nullptr, nullptr)))
            dialog->UseCancelTimer(30.0f);
}

void SpaghettiFrontEnd::ApplyProfileCursorSkin()
{
    if (g_pCursor != nullptr)
        g_pCursor->setSkinActive(-1, "Default");
}

void LoadingScreenRenderer::HideScreen() { StandIn::record("LoadingScreenRenderer::HideScreen"); }

bool SpaghettiFrontEnd::StartupInGameFrontend()
{
    if (!StandIn::succeeds("SpaghettiFrontEnd::StartupInGameFrontend"))
        return false;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens->IsCreated()) {
        screens->LoadScreenMap(ms_mapGameScreens);
        screens->ActivateScreenMap(ms_mapGameScreens);
    }
    return true;
}

bool SpaghettiFrontEnd::ShutdownInGameFrontend()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens->IsCreated()) {
        screens->PopAll();
        screens->UnloadScreenMap(ms_mapGameScreens);
        screens->Flush();
    }
    return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend");
}

void SpaghettiFrontEnd::UnloadTransitionScreens() { StandIn::record("SpaghettiFrontEnd::UnloadTransitionScreens"); }

void LoadingScreenRenderer::UpdateCallback(int index, int, const wchar_t*)
{
    StandIn::record("LoadingScreenRenderer::UpdateCallback", static_cast<uint32_t>(index));
}
