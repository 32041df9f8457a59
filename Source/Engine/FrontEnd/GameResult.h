// The outcome of the last game, which the front end reports when it comes back.
#pragma once

#include <cstdint>
#include <string>

struct GameResult {
    // Result codes: the game session sets 1 to 7, the application object 9.
    enum : int32_t { GR_None = 0, GR_InGame = 1, GR_Ended = 2, GR_LobbyLost = 5, GR_FailedToStart = 7, GR_LoadFailed = 9 };

    int32_t resultCode = GR_None;
    bool scenarioSuccess = false;
    int32_t rulesFormat = 0;
    int32_t multiplayerType = 0;
    // The reason shown after a lost lobby connection; empty otherwise.
    std::wstring message;

    void SetScenarioSuccess(bool success) { scenarioSuccess = success; }
    bool GetScenarioSuccess() const { return scenarioSuccess; }
};
