// The script library "luagamesettings" as both editions have it: the library object the manager
// finds by name, the option read as its value's text and as a number, the built-in badges' switch.
#include "Source/Engine/App/LuaGameSettings.h"

#include <cstdio>
#include <string>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool g_buildInBadges = false;

namespace LuaGameSettings {

// Empty when the rules have no such choice. The text lives until the next call: the binding copies
// it into Lua at once.
const char* GetGameSettingAsString(const char* option)
{
    static std::string text;
    text.clear();
    if (GameOptions::i() != nullptr && GameOptions::i()->find(option) != nullptr && GameSettings::Started())
        text = GameSettings::Instance()->getSetting(option, "");
    return text.c_str();
}

float GetGameSettingAsNumber(const char* option)
{
    float value = 0.0f;
    if (std::sscanf(GetGameSettingAsString(option), "%f", &value) != 1)
        value = 0.0f;
    return value;
}

void EnableBuildInBadges() { g_buildInBadges = true; }

}  // namespace LuaGameSettings

LuaGameSettingsLib::LuaGameSettingsLib() { LuaLibMan::AddLibrary(LUALIB_GAMESETTINGS, this); }

LuaGameSettingsLib::~LuaGameSettingsLib() { LuaLibMan::RemLibrary(LUALIB_GAMESETTINGS, this); }

LuaGameSettingsLib& LuaGameSettingsLib::instance()
{
    static LuaGameSettingsLib library;
    return library;
}

namespace {
// The library joins the manager when the program starts.
const LuaGameSettingsLib& s_library = LuaGameSettingsLib::instance();
}  // namespace

void LuaGameSettingsLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

void LuaGameSettingsLib::BindSettingReaders(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaGameSettings;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(GetGameSettingAsString, "GetGameSettingAsString(option)");
    QV_BIND(GetGameSettingAsNumber, "GetGameSettingAsNumber(option)");
    QV_BIND(EnableBuildInBadges, "EnableBuildInBadges()");
#undef QV_BIND
}
