// The trail colour texture of a team colour: what a team's engine trails are tinted with on
// texture unit 0.
#pragma once

class TeamColour;
class Texture;

// Null until the team colours make their trail textures; the trails then keep whatever unit 0 holds.
// stand-in: qv_gamerender_prevel
const Texture* trailColourTexture(const TeamColour* colour);
