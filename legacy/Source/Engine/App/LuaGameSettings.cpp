// The script library "luagamesettings" of the legacy program: the game rubric (campaign,
// skirmish, multiplayer) as the globals GR_CAMPAIGN, GR_SKIRMISH and GR_MULTIPLAYER and the
// function GetGameRubric; the settings' readers by choice are both editions'.
#include "Source/Engine/App/LuaGameSettings.h"

#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaGameSettings {

// GR_NONE before any settings exist.
int GetGameRubric()
{
    return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE;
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
