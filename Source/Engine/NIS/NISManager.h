// Cinematics. Stand-in of the tick hook and the game start-up entry; the cinematics issue completes it.
#pragma once

// stand-in: qv_cinematics
class NISManager {
public:
    static NISManager* i();
    void update(float dt);
    // The "NIS" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
};
