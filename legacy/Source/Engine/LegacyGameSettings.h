// The legacy game settings, as far as the scheduler and the start-up walk read them: one instance
// for the game being set up or played, made by Restart, and its rubric (the kind of game).
// Making the settings installs the legacy program's pause refusal and its multiplayer test of
// the start-up walk: no pause in a started multiplayer game unless a recording plays it back.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/MD5Hash.h"

// stand-in: qv_engine_app_prevel
class GameSettings {
public:
    enum GameRubric : int32_t { GR_NONE = 0, GR_CAMPAIGN = 1, GR_SKIRMISH = 2, GR_MULTIPLAYER = 3 };

    // Empty rules keep the current ones; other rules than the current replace the instance, the
    // same rules keep it as it is. True.
    static bool Restart(const MD5Hash& rules);
    static bool Shutdown();
    static GameSettings* Instance() { return s_instance; }
    static bool Started() { return s_instance != nullptr; }

    GameRubric getGameRubric() const { return m_gameRubric; }
    void setGameRubric(GameRubric rubric) { m_gameRubric = rubric; }

private:
    explicit GameSettings(const MD5Hash& rules) : m_gameRules(rules) {}

    static GameSettings* s_instance;
    GameRubric m_gameRubric = GR_NONE;
    MD5Hash m_gameRules;
};
