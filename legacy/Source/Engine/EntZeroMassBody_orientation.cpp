// The legacy zero-mass object keeps its orientation matrix once a universe frame, and a restored
// one takes it afresh.
#include "Source/Engine/EntZeroMassBody.h"

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/Universe.h"

void EntZeroMassBody::postRestore()
{
    Ent::postRestore();
    cacheFrame = -1;
}

matrix3 EntZeroMassBody::getCoordSys() const
{
    const int32_t frame = universe != nullptr ? static_cast<int32_t>(universe->m_frameCount) : -1;
    if (frame < 0 || frame != cacheFrame) {
        coordSys = physCoordSysFromQuat(getCoordSysQuat());
        cacheFrame = frame;
    }
    return coordSys;
}
