#include "Source/Engine/gameSettings.h"

#include <cstring>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/luaRender.h"

namespace {

bool IsMultiplayerGame()
{
    return GameSettings::Started() && GameSettings::Instance()->getGameRubric() == GameSettings::GR_MULTIPLAYER;
}

// Every player's game runs on while one of them pauses; a recording played back is one person's.
bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }
bool MultiplayerPauseRefused() { return IsMultiplayerGame() && !PlayingBack(); }

// The scheduler and the start-up walk stand below the settings: they ask through these.
void InstallSettingsHooks()
{
    initSetNetworkGameHook(IsMultiplayerGame);
    taskSetPauseRefusedHook(MultiplayerPauseRefused);
    LuaRender::setGameHooks(IsMultiplayerGame, PlayingBack);
}

bool SameRules(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char left[16], right[16];
    a.GetValue(left);
    b.GetValue(right);
    return std::memcmp(left, right, sizeof left) == 0;
}

bool IsEmptyRules(const MD5Hash& rules)
{
    static const unsigned char zero[16] = {};
    unsigned char value[16];
    rules.GetValue(value);
    return std::memcmp(value, zero, sizeof value) == 0;
}

}  // namespace

bool GameSettings::Restart(const MD5Hash& rules)
{
    const MD5Hash current = s_instance != nullptr ? s_instance->m_gameRules : MD5Hash();
    const MD5Hash& chosen = IsEmptyRules(rules) ? current : rules;
    // Without settings the empty rules are the current ones: nothing is made.
    if (!SameRules(chosen, current)) {
        // The new settings' defaults are the new rules' choices.
        delete s_instance;
        s_instance = nullptr;
        GameOptions::Reload(chosen);
        Replace(chosen)->reset();
    }
    InstallSettingsHooks();
    return true;
}
