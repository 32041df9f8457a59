// The game world's renderer. Stand-in of the background hook the tick uses; the game-world
// rendering issue completes it.
#pragma once

// stand-in: qv_gamerender
class Background {
public:
    virtual ~Background() = default;
    // Advances the background by one tick.
    virtual void updateSim(float dt);
};

// The current background, or null.
Background* gameRenderGetBackground();
void gameRenderSetBackground(Background* background);
// Loads the named background for the game world. Stand-in: the name is kept and reported.
void gameRenderLoadBackground(const char* name);
const char* gameRenderLoadedBackground();
// Registers the debug drawing's tweakable globals in the current script state. Stand-in: reported.
void gameRenderDebugRegisterTweaks();
