// The navigation lights of one model, as its NAVL chunk lists them, and what both editions' readers
// and lights share: the record's leading fields and the point light a light with a strength casts.
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/Light.h"

class IFFChunk;
struct NavLightStyle;

// The lights of one model, in chunk order; made and deleted with the model.
class NavLightStatic {
public:
    struct NavLight {
        std::string name;  // the joint the light sits on
        vector4 colour;
        std::string styleName;
        NavLightStyle* style = nullptr;  // the style manager's; null when the style failed to load
        bool visible = false;            // drawn as a sprite only when set
        bool secondFlag = false;         // the record's second flag (the legacy layout's extra light)
        float firstValue = 0.0f;         // read and kept, no use
        float phase = 0.0f;
        float frequency = 0.0f;
        float size = 0.0f;
        float lightRadius = 0.0f;  // above 0: a point light of this range (strength) follows the blink
    };

    std::vector<NavLight> m_lights;
};

// The fields every layout's record starts with: joint name, the unused float, size, phase, rate,
// style name and colour. False when one runs past the chunk.
bool ReadNavLightHead(IFFChunk* chunk, NavLightStatic::NavLight& light);

// A point light of the light's colour (intensity 1) with the range given, named for its owner; an
// empty handle without a light manager.
LightHandle CreateNavPointLight(const char* name, const NavLightStatic::NavLight& light, float range);
// Removes the point lights the handles still name.
void RemoveNavPointLights(const std::vector<LightHandle>& lights);
