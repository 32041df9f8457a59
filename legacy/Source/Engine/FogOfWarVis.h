// The legacy game-wide switch of the fog of war's drawing, as far as the render lists read it:
// while it is on, an object is listed only as the local player sees it; off, every object is. One
// per game (the start-up list's "FogOfWarVis" entry); outside a game there is none. The fading
// and the script functions come with the legacy render models, which take the switch to their
// own header. Game thread only.
#pragma once

#include <memory>

// stand-in: qv_rendermodels_prevel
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
