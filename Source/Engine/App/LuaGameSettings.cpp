/*
 * Gives Lua scripts the rules of the current game. The three readers fetch the rules' format, name
 * and tags, and Register publishes them with the RF_ constants, then lets BindSettingReaders add
 * the option readers.
 */
#include "Source/Engine/App/LuaGameSettings.h"

#include <cstdio>
#include <string>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The text a function returns lives until the next call: the binding copies it into Lua at once.
std::string& Returned()
{
    static std::string text;
    return text;
}

}  // namespace

namespace LuaGameSettings {

int GetRulesFormat() { return GameSettings::CurrentRulesFormat(); }

const char* GetRulesName()
{
    // When no game settings are started the script gets an empty name, and Instance is not asked.
    Returned() = GameSettings::Started() ? GameSettings::Instance()->getRulesName() : std::string();
    return Returned().c_str();
}

// Without an options object the answer is false.
bool GetRulesHasTag(const char* tag) { return GameOptions::i() != nullptr && GameOptions::i()->doRulesHaveTag(tag); }

}  // namespace LuaGameSettings

bool LuaGameSettingsLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaGameSettings;
    state.SetNumber("RF_CAMPAIGN", GameSettings::RF_CAMPAIGN);
    state.SetNumber("RF_SKIRMISH", GameSettings::RF_SKIRMISH);
    state.SetNumber("RF_MULTIPLAYER", GameSettings::RF_MULTIPLAYER);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(GetRulesFormat, "GetRulesFormat()");
    QV_BIND(GetRulesName, "GetRulesName()");
    QV_BIND(GetRulesHasTag, "GetRulesHasTag(tag)");
#undef QV_BIND
    // These bindings are stored for the same state as the ones above, so one DeRegister clears
    // both groups.
    BindSettingReaders(state);
    return true;
}
