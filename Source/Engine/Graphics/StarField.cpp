// What every star list does whatever its drawing: the texture, the stars, the bounds and the
// point stars' display settings. Building and drawing are in StarField_render.cpp.
#include "Source/Engine/Graphics/StarField.h"

#include <cmath>

#include "Source/Render/Objects/TextureRegistry.h"

float StarList::s_nearWidth = 0.0f;
float StarList::s_nearDist = 10.0f;

bool StarList::setTexture(const char* name)
{
    Texture* texture = name != nullptr ? TextureRegistry::instance()->find(name, true, true, false, "def") : nullptr;
    if (texture == nullptr)
        return false;
    dropTexture();
    m_texture = texture;
    return true;
}

void StarList::addStars(const std::vector<Star>& stars) { m_stars.insert(m_stars.end(), stars.begin(), stars.end()); }

bool StarList::getBoundingSphere(vector3& centre, float& radius) const
{
    if (!m_boundsValid)
        return false;
    centre = m_bounds.centre;
    radius = m_bounds.radius;
    return true;
}

void StarList::SetDisplaySettings(float fovDegrees, float nearDist)
{
    s_nearWidth = std::tan(fovDegrees * 3.14159265f / 180.0f / 2.0f) * nearDist * 2.0f;
    s_nearDist = nearDist;
}

float StarList::NearWidth() { return s_nearWidth; }
float StarList::NearDist() { return s_nearDist; }
