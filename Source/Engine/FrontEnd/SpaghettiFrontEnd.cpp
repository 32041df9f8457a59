#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/NewUIScreenManager.h"

bool SpaghettiFrontEnd::g_skipIntroMovie = false;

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

void SpaghettiFrontEnd::LoadScreenMaps() { StandIn::record("SpaghettiFrontEnd::LoadScreenMaps"); }

void SpaghettiFrontEnd::ShowDemoScreen()
{
    StandIn::record("SpaghettiFrontEnd::ShowDemoScreen");
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (!screens->IsCreated() || !FilePath::FileExists("data:ui\\newui\\DemoScreen.lua"))
        return;
    screens->RegisterScreenFile("DemoScreen", "data:ui\\newui\\DemoScreen.lua", "DemoScreen");
    screens->ActivateScreen("DemoScreen", UI::ST_Add);
}

void SpaghettiFrontEnd::ApplyProfileCursorSkin()
{
    if (g_pCursor != nullptr)
        g_pCursor->setSkinActive(-1, "Default");
}

void LoadingScreenRenderer::HideScreen() { StandIn::record("LoadingScreenRenderer::HideScreen"); }

bool SpaghettiFrontEnd::StartupInGameFrontend() { return StandIn::succeeds("SpaghettiFrontEnd::StartupInGameFrontend"); }

bool SpaghettiFrontEnd::ShutdownInGameFrontend() { return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend"); }

void SpaghettiFrontEnd::UnloadTransitionScreens() { StandIn::record("SpaghettiFrontEnd::UnloadTransitionScreens"); }

void LoadingScreenRenderer::UpdateCallback(int index, int, const wchar_t*)
{
    StandIn::record("LoadingScreenRenderer::UpdateCallback", static_cast<uint32_t>(index));
}
