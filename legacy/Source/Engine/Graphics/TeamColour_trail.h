// The trail colour texture of a team colour: what a team's engine trails are tinted with on
// texture unit 0.
#pragma once

class TeamColour;
class Texture;

// One plain white texture for every team (made on first use and kept for the process) until the
// team colours make their own trail textures, so that the trails show in their nozzles' colours.
// stand-in: qv_gamerender_prevel
const Texture* trailColourTexture(const TeamColour* colour);
