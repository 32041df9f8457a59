// The outcome of the last game, which the front end reports when it comes back.
#pragma once

#include <cstdint>

struct GameResult {
    // Result codes the application object sets.
    enum : int32_t { GR_None = 0, GR_LoadFailed = 9 };

    int32_t resultCode = GR_None;
};
