#include "Source/Engine/Volume.h"

Volume::Volume(const char* name, float radius)
    : EntUnmoveable(EntType::Volume, "Volume", true), m_volName(name), m_radius(radius)
{
}

bool Volume::Inside(const vector3& point) const { return (point - m_position).lengthSquared() <= m_radius * m_radius; }
