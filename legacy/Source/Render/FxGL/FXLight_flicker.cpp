// This edition's light effects do not flicker: the light takes the effect's colour as it is, and
// the effect's reach is its collision radius as well as its culling radius.
#include "Source/Render/FxGL/FXLight.h"

namespace FXLight {

void Type::AddFlickerProperties() {}

void Obj::AdvanceFlicker(float) {}

vector4 Obj::LightColour() const { return colour; }

void Obj::SetReach(float reach)
{
    SetCollisionRadius(reach);
    SetCullingRadius(reach);
}

}  // namespace FXLight
