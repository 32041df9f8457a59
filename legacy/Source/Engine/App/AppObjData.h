// The legacy edition's record of the application object, which the object's members read
// (AppObj.cpp, and the shared AppObj_members.cpp). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/FileIO/ConfigFile.h"
#include "Source/Profile/StatMonitor.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

struct AppObj::Data {
    explicit Data(AppObj&) {}

    BuildInfo buildInfo;
    ConfigFile localConfig{"{kDocumentsFolderType}\\local.ini"};
    ConfigFile secondConfig{"{kDocumentsFolderType}\\qv2.ini"};
    StatMonitor statMonRender{"RENDER", 0.0f, 0.8f, 0.3f, 0.15f};
    LuaConfig luaState{""};
    std::string savedGamePath;
#include "Source/Engine/App/AppObj_record.h"
};
