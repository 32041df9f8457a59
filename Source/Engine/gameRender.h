// The game world's renderer. Stand-in of the background hook the tick uses; the game-world
// rendering issue completes it.
#pragma once

// stand-in: qv_gamerender
class Background {
public:
    virtual ~Background() = default;
    // Advances the background by one tick.
    virtual void updateSim(float dt);
    // Once per drawn frame before the post-processing chain: matrix kinds 8 and 9 become the
    // primary camera's view and projection (the motion blur uses them for the camera's), kinds 4
    // and 5 the previous frame's; the current ones are kept for the next frame.
    static void setupFilters();
};

// The current background, or null.
Background* gameRenderGetBackground();
void gameRenderSetBackground(Background* background);
// Loads the named background for the game world. Stand-in: the name is kept and reported.
void gameRenderLoadBackground(const char* name);
const char* gameRenderLoadedBackground();
// Registers the debug drawing's tweakable globals in the current script state. Stand-in: reported.
void gameRenderDebugRegisterTweaks();
