// A named script volume. Stand-in: a sphere test for Inside; the volume issue brings the kinds
// (sphere, box, point, null point) and their queries.
#pragma once

#include <string>

#include "Source/Engine/EntUnmoveable.h"

class Volume : public EntUnmoveable {
public:
    Volume(const char* name, float radius);

    virtual bool Inside(const vector3& point) const;
    const char* saveToken() const override { return "Volume"; }

    std::string m_volName;
    float m_radius;
};
