// The visuals service: once per drawn frame it updates the visual of every object the viewer
// draws, of those that left the drawn set this frame and of those that went to sleep in the last
// step. One per game (its start-up entry "SimVis"). Game thread, in the frame's post-camera pass.
#pragma once

#include <vector>

class Camera;
class Ent;
class Player;
class Selection;
class Universe;

class SimVis {
public:
    static bool startup();
    static bool shutdown();
    // The service, or null outside a game.
    static SimVis* i() { return s_instance; }

    // The drawn objects, then those that left the drawn set, then the universe's new sleepers, in
    // their stored order; an object in two lists is updated twice, objects without a visual are
    // skipped. The viewer's index is -1 without a viewer.
    void update(const Universe& universe, const Player* viewer, const Camera& camera, float renderTime, float frameTime);
    // The same over lists a caller names (the drawn objects and those that left them, null for
    // none).
    void update(const Selection* drawn, const Selection* left, const std::vector<Ent*>& sleepers, const Player* viewer,
                const Camera& camera, float renderTime, float frameTime);

private:
    static SimVis* s_instance;
};
