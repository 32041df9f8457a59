// This edition's beam type: a self-illumination flag after the texture, and no light of its own
// (nor a way to hide its graphics).
#include "Source/Render/FxGL/FXBeam.h"

namespace FXBeam {

void Type::AddLookProperties() { m_props.Add(new FXPropBool("SelfIlluminated", "", &selfIlluminated)); }

void Type::AddLightProperties() {}

}  // namespace FXBeam
