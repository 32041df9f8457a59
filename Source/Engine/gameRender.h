// The game world's renderer. Stand-in of the background hook the tick uses; the game-world
// rendering issue completes it.
#pragma once

class Background {
public:
    virtual ~Background() = default;
    // Advances the background by one tick.
    virtual void updateSim(float dt);
};

// The current background, or null.
Background* gameRenderGetBackground();
void gameRenderSetBackground(Background* background);
// Registers the debug drawing's tweakable globals in the current script state. Stand-in: reported.
void gameRenderDebugRegisterTweaks();
