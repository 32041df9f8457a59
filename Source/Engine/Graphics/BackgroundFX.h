// The background effects, which follow the game camera. Stand-in of their game start-up entry,
// which reports its calls.
#pragma once

class CameraCommandExtUpdate;

// stand-in: qv_gamerender
class BackgroundFX {
public:
    // False when the background effects cannot start.
    static bool Startup();
    static bool Shutdown();
    static BackgroundFX* Instance();
    // The camera hook through which the effects follow the camera.
    CameraCommandExtUpdate* GetUpdater();
};
