// The legacy game-wide switch of the fog of war's drawing: while it is on, an object is listed
// only as the local player sees it and its visual fades in and out as that changes (SimVis,
// RenderModelVis::getAlpha); off, every object is listed at full visibility. One per game (the
// start-up list's "FogOfWarVis" entry); outside a game there is none. The script functions FOWVis
// and GetFOWVis (luaRender) write and read it. Game thread only.
#pragma once

#include <memory>

class FogOfWarVis {
public:
    // Made with the switch on; false when there is one already.
    static bool Startup()
    {
        if (s_instance != nullptr)
            return false;
        s_instance = std::make_unique<FogOfWarVis>();
        return true;
    }
    // False when there was none.
    static bool Shutdown()
    {
        const bool had = s_instance != nullptr;
        s_instance.reset();
        return had;
    }
    // The switch, or null outside a game.
    static FogOfWarVis* Instance() { return s_instance.get(); }

    bool m_enabled = true;

private:
    static inline std::unique_ptr<FogOfWarVis> s_instance;
};
