// The script library "luagamesettings": which rules the current game plays under, whether they carry
// a tag, and the value of a game option by name (as text or number), with the rules formats as
// the globals RF_CAMPAIGN, RF_SKIRMISH and RF_MULTIPLAYER. It reads the current game settings and
// rules options, and expects both to exist.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMESETTINGS "luagamesettings"

// Set by EnableBuildInBadges; nothing reads it.
extern bool g_buildInBadges;

namespace LuaGameSettings {
int GetRulesFormat();
const char* GetRulesName();
bool GetRulesHasTag(const char* tag);
// Empty when the rules have no option of that name (found without regard to case), else the
// settings' value text for the exact name (so a name differing in case gives the empty text).
const char* GetGameSettingAsString(const char* option);
// The same text read as a number; 0 when it is not one.
float GetGameSettingAsNumber(const char* option);
void EnableBuildInBadges();
}  // namespace LuaGameSettings

class LuaGameSettingsLib : public LuaLibrary {
public:
    LuaGameSettingsLib();
    ~LuaGameSettingsLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaGameSettingsLib& instance();

private:
    // The functions both editions bind alike, after each edition's own.
    void BindSettingReaders(LuaConfig& state);
};
