// The zero-mass object's orientation matrix, taken from its body at every reading, and its
// post-restore (the legacy edition keeps the matrix once a frame and has its own of this file).
#include "Source/Engine/EntZeroMassBody.h"

#include "Source/Engine/Physics/PhysicsObject.h"

void EntZeroMassBody::postRestore(SaveGameData* data)
{
    Ent::postRestore(data);
    cacheFrame = -1;
}

matrix3 EntZeroMassBody::getCoordSys() const
{
    coordSys = physCoordSysFromQuat(getCoordSysQuat());
    return coordSys;
}
