// The headers and forward declarations both editions' Ent.h need alike ahead of the class: its
// base, the types of the members every object declares (Ent_common.inl, Ent_transformSlots.inl)
// and of the slots both interfaces hold.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Visibility.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

namespace Collision {
class Proxy;
}
class EntRigidBody;
class EntStatic;
class EntWithMesh;
class SelTarg;
class Ship;
class matrix4;
