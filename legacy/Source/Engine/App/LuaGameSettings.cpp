// The script library "luagamesettings" of the legacy program: the game rubric (campaign,
// skirmish, multiplayer) as the globals GR_CAMPAIGN, GR_SKIRMISH and GR_MULTIPLAYER and the
// function GetGameRubric, and the value of a game setting by name.
#include "Source/Engine/App/LuaGameSettings.h"

#include <string>

#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaGameSettings {

// GR_NONE before any settings exist.
int GetGameRubric()
{
    return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE;
}

// Empty when the settings have no value of that name. The text lives until the next call: the
// binding copies it into the script at once.
const char* GetGameSettingAsString(const char* option)
{
    static std::string value;
    const std::string* found =
        GameSettings::Started() && option != nullptr ? GameSettings::Instance()->getGameSetting(option) : nullptr;
    value = found != nullptr ? *found : std::string();
    return value.c_str();
}

}  // namespace LuaGameSettings

bool LuaGameSettingsLib::Register(LuaConfig& state)
{
    state.SetNumber("GR_CAMPAIGN", GameSettings::GR_CAMPAIGN);
    state.SetNumber("GR_SKIRMISH", GameSettings::GR_SKIRMISH);
    state.SetNumber("GR_MULTIPLAYER", GameSettings::GR_MULTIPLAYER);
    StoreLuaBindingObj(state,
                       LuaBinding::Bind(&state, "GetGameRubric", "GetGameRubric()", LuaGameSettings::GetGameRubric));
    BindSettingReaders(state);
    return true;
}
