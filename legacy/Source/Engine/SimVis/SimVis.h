// The legacy visuals service: once per drawn frame, the visual of every ship, subsystem and
// missile the viewer draws, in the viewer's list order: made on first sight for an object with a
// mesh (on its joint hierarchy), its visibility fade advanced by the visual step, its alpha handed
// to its scars and the scars brought to the frame's camera. Visuals of objects that are gone are
// dropped with their scars. Display state only: nothing here is read by the simulation. Game
// thread, in the frame's post-camera pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class Ent;
class Player;
class RenderModelVis;
class Universe;

class SimVis {
public:
    // The viewer's drawn objects; nothing without a camera. The step is the visual one (0 while
    // paused).
    static void update(Universe* universe, Player* player, const Camera* camera, float time, float dt);
    // The same over a list a caller names.
    static void update(const std::vector<Ent*>& drawn, const Camera& camera, float time, float dt);
    // The visual of the object of that id, or null.
    static RenderModelVis* visualOf(uint32_t id);
    static size_t visualCount();
    // The step the last update was given.
    static float lastUpdateStep();
    // Every visual dropped (a game's end).
    static void clear();
};
