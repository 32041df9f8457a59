// The camera the picking tests and the picker's benchmark look through: at the origin, looking
// down -z, with a far plane beyond every object they place.
#pragma once

#include "Source/Camera/Camera.h"

namespace legacy_picking {

class FixedCamera : public Camera {
public:
    FixedCamera()
    {
        setFarClip(900000.0f);
        m_view = matrix4::ident;
        update();
    }
};

}  // namespace legacy_picking
