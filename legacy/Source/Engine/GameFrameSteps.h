// What the legacy game frame calls of the drawing that later work builds, beside the ship pass
// (Graphics/ShipPass.h) and the battle scars: the render models' visuals, the sensors outlines, the level
// volumes and the render timer. Each is its least form under its own name: it reports the call
// (StandIn) and draws nothing, so the frame's order can be seen and the frame runs without them.
// Game thread only.
#pragma once

#include <cstdint>

class Camera;
class Ent;
class Frustum;
class Universe;
class Player;

// The battle-scar manager's pass over the scars requested this frame.
void renderBattleScars(const Camera* camera);
// The scars of ships crossing a hyperspace plane, drawn directly with clip plane 0 in use (the
// ship pass's, Graphics/ShipPass.cpp).
void renderBattleScarsHS(const Camera* camera);
// The render timer: started with true, stopped with false (a stop without a start changes
// nothing); the milliseconds of the last frame timed. Display only: the time never reaches the
// simulation.
float getRenderMS(bool start);
// The frames timed so far (started and stopped).
uint32_t renderTimedFrames();

// The sensors view's cloud outlines (nothing while the view is off).
void sensorsDrawOutlines(float elapsed);

// The universe's interpolation task run by the frame: every drawn object's render record takes the
// newest tick and blends by the clock's fraction (nothing without the task).
void universeInterpRun(float dt);
// A mesh object's joint frames for this frame (EntWithMesh::updateJointTxfm; nothing for others).
void updateJointTxfm(Ent* ent);
// Weapon fire and waypoints keep the frame they were last drawn in (Ent::getLastDrawnFrame).
void recordLastDrawnFrame(Ent* ent, uint32_t frame);
// The computer players' waypoint paths (the universe's path list), each drawn in yellow.
void renderAIPaths();
