// The current edition's record of the application object, which the object's members read
// (AppObj.cpp, and AppObj_members.cpp, which both editions compile against their own records).
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/FileIO/ConfigFile.h"
#include "Source/Profile/StatMonitor.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The application's three Steam callback registrations, handing each record to the object.
class AppSteamCallbacks {
public:
    explicit AppSteamCallbacks(AppObj& app)
        : m_app(app),
          m_screenshot(this, &AppSteamCallbacks::OnScreenshotRequested),
          m_joinRequested(this, &AppSteamCallbacks::OnGameLobbyJoinRequested),
          m_dataUpdated(this, &AppSteamCallbacks::OnLobbyDataUpdate)
    {
    }

private:
    void OnScreenshotRequested(ScreenshotRequested_t*) { m_app.OnScreenshotRequested(); }
    void OnGameLobbyJoinRequested(GameLobbyJoinRequested_t* request) { m_app.OnLobbyJoinRequested(request->m_steamIDLobby.ConvertToUint64()); }
    void OnLobbyDataUpdate(LobbyDataUpdate_t* update) { m_app.OnLobbyDataUpdated(update->m_ulSteamIDLobby); }

    AppObj& m_app;
    CCallback<AppSteamCallbacks, ScreenshotRequested_t> m_screenshot;
    CCallback<AppSteamCallbacks, GameLobbyJoinRequested_t> m_joinRequested;
    CCallback<AppSteamCallbacks, LobbyDataUpdate_t> m_dataUpdated;
};

struct AppObj::Data {
    explicit Data(AppObj& app) : steamCallbacks(app) {}

    BuildInfo buildInfo;
    ConfigFile localConfig{"{kDocumentsFolderType}\\local.ini"};
    ConfigFile secondConfig{"{kDocumentsFolderType}\\qv2.ini"};
    StatMonitor statMonRender{"RENDER", 0.0f, 0.8f, 0.3f, 0.15f};
    Lobby lobby;
    LuaConfig luaState{""};
    GameResult gameResult;
    std::string savedGamePath;
    bool lobbyJoinPending = false;
    // The lobby the accepted invitation names: only its data continues the join.
    uint64_t lobbyJoinPendingId = 0;
#include "Source/Engine/App/AppObj_record.h"
    LoadedCampaign loadedCampaign = Campaign_None;
    // The profile named in local.ini at start, for the profile manager to load.
    std::string currentProfile;
    // Set while the game the command line asked for has not yet started or loaded.
    bool commandLineGame = false;
    // What the program quits on as a failure; empty for a normal quit.
    std::string failure;
    AppSteamCallbacks steamCallbacks;
};
