// The trail colour textures of team colours: what a team's engine trails are tinted with on
// texture unit 0, and the gradient the trail colour makes when the tuning asks for no reference
// images.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector4.h"

class TeamColour;
class Texture;

// The colour's trail texture; one plain white texture (made on first use and kept for the
// process) for a colour without one, so that its trails show in their nozzles' colours.
const Texture* trailColourTexture(const TeamColour* colour);

namespace TeamColourTrail {

// The gradient's rows.
constexpr int kGradientRows = 8;

// The tuning of the gradient ("EngineTrailInfo"): the positions (0 to 1) of the four key
// colours, per key the hue shift and the luminance and saturation factors, and the width (1 at
// least).
struct GradientTuning {
    float times[4] = {0.0f, 0.33f, 0.66f, 1.0f};
    float factors[4][3] = {{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}};
    int width = 64;
};
// The engine trail tuning's, or the defaults above without tuning.
GradientTuning gradientTuning();

// The gradient texture's texels for colour `c`: width x kGradientRows, red in the low byte, then
// green, blue and alpha. Four key colours from c's hue, luminance and saturation shifted and scaled
// by the factors (limited to 1); each pair of keys runs linearly between their positions, both
// ends included; texel 0 is the gradient's last colour; positions no pair covers are 0.
std::vector<uint32_t> gradientTexels(const vector4& c, const GradientTuning& tuning);

}  // namespace TeamColourTrail
