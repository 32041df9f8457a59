// What the two roads of saving and loading whole games share with the rest of GameIO's session
// part: the free bytes a save finds in its folder (a test may give the figure) and the singleton's
// flags, which may be absent (tools and tests that save without the application's start-up list):
// then nothing is flagged. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/GameIO.h"

namespace GameIOSpace {

// The free bytes available to the caller in the folder; false when the folder cannot be asked.
bool FreeSpace(const char* folder, uint64_t& freeBytes);

}  // namespace GameIOSpace

class GameIOAccess {
public:
    static void SetSaving(bool on)
    {
        if (GameIO::s_instance != nullptr)
            GameIO::s_instance->m_saving = on;
    }
    static void SetLoading(bool loading, bool inGame)
    {
        if (GameIO::s_instance != nullptr) {
            GameIO::s_instance->m_loading = loading;
            GameIO::s_instance->m_loadingInGame = inGame;
        }
    }
};

