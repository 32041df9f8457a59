// The engine burns of this edition as far as the trail pass reaches them: the manager made by the
// trails' start-up and its drawing after the glows.
#pragma once

class Camera;
class Selection;

// stand-in: qv_rendermodels_prevel
class EngineBurnManager {
public:
    static bool startup();
    static bool shutdown();
    static EngineBurnManager* i();
    // The burns of the objects drawn this frame; reports the call and draws nothing.
    void drawAllEngineBurns(const Camera* camera, float t, Selection& burns);
};
