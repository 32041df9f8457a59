// The script library "luagamesettings" of the legacy program: the game rubric (campaign,
// skirmish, multiplayer) as the globals GR_CAMPAIGN, GR_SKIRMISH and GR_MULTIPLAYER and the
// function GetGameRubric, and the value of a game setting by name.
#include "Source/Engine/App/LuaGameSettings.h"

#include <string>

#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The text a function returns lives until the next call: the binding copies it into Lua at once.
std::string& SettingText()
{
    static std::string text;
    return text;
}

}  // namespace

namespace LuaGameSettings {

// GR_NONE before any settings exist.
int GetGameRubric() { return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE; }

// Empty when the settings have no value of that name.
const char* GetGameSettingAsString(const char* option)
{
    SettingText().clear();
    const std::string* value =
        GameSettings::Started() && option != nullptr ? GameSettings::Instance()->getGameSetting(option) : nullptr;
    if (value != nullptr)
        SettingText() = *value;
    return SettingText().c_str();
}

}  // namespace LuaGameSettings

bool LuaGameSettingsLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaGameSettings;
    state.SetNumber("GR_CAMPAIGN", GameSettings::GR_CAMPAIGN);
    state.SetNumber("GR_SKIRMISH", GameSettings::GR_SKIRMISH);
    state.SetNumber("GR_MULTIPLAYER", GameSettings::GR_MULTIPLAYER);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(GetGameRubric, "GetGameRubric()");
    QV_BIND(GetGameSettingAsString, "GetGameSettingAsString(name)");
    QV_BIND(GetGameSettingAsNumber, "GetGameSettingAsNumber(name)");
    QV_BIND(EnableBuildInBadges, "EnableBuildInBadges()");
#undef QV_BIND
    return true;
}
