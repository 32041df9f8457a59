// The outcome of the last game, which the application keeps for the front end.
#pragma once

#include <cstdint>

struct GameResult {
    enum Code : int32_t {
        Code_None = 0,
        Code_InGame = 1,
        Code_Ended = 2,
        Code_FailedToStart = 7,
        Code_FailedToLoad = 9,
    };

    int32_t resultCode = Code_None;
    bool scenarioSuccess = false;
    int32_t rulesFormat = 0;
    int32_t multiplayerType = 0;
};
