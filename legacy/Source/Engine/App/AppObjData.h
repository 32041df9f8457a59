// The legacy edition's record of the application object, which the object's members read
// (AppObj.cpp, and the shared AppObj_members.cpp). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/FileIO/ConfigFile.h"
#include "Source/Profile/StatMonitor.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

struct AppObj::Data {
    // The lobby is the application's while the record exists.
    explicit Data(AppObj&) { SetApplicationLobby(&lobby); }
    ~Data()
    {
        if (ApplicationLobby() == &lobby)
            SetApplicationLobby(nullptr);
    }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    BuildInfo buildInfo;
    ConfigFile localConfig{"{kDocumentsFolderType}\\local.ini"};
    ConfigFile secondConfig{"{kDocumentsFolderType}\\qv2.ini"};
    StatMonitor statMonRender{"RENDER", 0.0f, 0.8f, 0.3f, 0.15f};
    Lobby lobby;
    LuaConfig luaState{""};
    // How the last game ended, as the front end reads it when it comes back (9: a load failed).
    GameResult gameResult;
    std::string savedGamePath;
#include "Source/Engine/App/AppObj_record.h"
};
