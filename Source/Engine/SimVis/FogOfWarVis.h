// The game-wide switch of fog-of-war fading: while it is on, objects fade in and out as the local
// player's sight of them changes; off, they draw at full visibility. One per game (its start-up
// entry "FogOfWarVis"); outside a game there is none. Game thread only.
#pragma once

class FogOfWarVis {
public:
    // False when it exists already; otherwise made with the switch on.
    static bool Startup();
    // False when there is none.
    static bool Shutdown();
    // The switch, or null outside a game.
    static FogOfWarVis* Instance() { return s_instance; }

    // The game-render Lua functions on a script state: FOWVis(on) sets the switch (refused in
    // games of rules format 2 unless a recorded game plays back; nothing outside a game) and
    // GetFOWVis() reads it (1, or nil when off or outside a game).
    static void RegisterScriptFunctions(struct lua_State* state);
    // The script switch: sets it unless refused (no switch, or rules format 2 while no recorded
    // game plays back); whether it was set.
    static bool ScriptSet(bool on);
    // The switch as scripts read it: false when there is none.
    static bool ScriptGet() { return s_instance != nullptr && s_instance->m_enabled; }

    bool m_enabled = true;

private:
    static FogOfWarVis* s_instance;
};
