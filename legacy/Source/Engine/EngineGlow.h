// The engine glows of this edition as far as the trail pass reaches them: the manager made by the
// trails' start-up and its drawing after the trails.
#pragma once

class Camera;
class Selection;

// stand-in: qv_rendermodels_prevel
class EngineGlowManager {
public:
    static bool startup();
    static bool shutdown();
    static EngineGlowManager* i();
    // The glows of the ships drawn this frame; reports the call and draws nothing.
    void drawEngineGlows(const Camera* camera, float t, Selection& ships, int localPlayer);
};
