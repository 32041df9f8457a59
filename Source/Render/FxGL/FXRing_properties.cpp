// What this edition's ring type adds to the properties the two editions share: the beam stretch,
// and point distances down to -3 (below -2 a ring is never distance culled).
#include "Source/Render/FxGL/FXRing.h"

namespace FXRing {

void Type::AddBeamScale()
{
    m_props.Add(new FXPropFloat("BeamScale",
                                "When not zero, sets the off-axis scale used with beam length to stretch...",
                                &beamScale, -10000.0f, 10000.0f));
}

float Type::PointDistanceFloor() { return -3.0f; }

}  // namespace FXRing
