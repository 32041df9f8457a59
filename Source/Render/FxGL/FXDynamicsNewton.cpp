#include "Source/Render/FxGL/FXDynamicsNewton.h"

#include "Source/Engine/StandIn.h"

namespace {
vector3 gWind(0.0f, 0.0f, 0.0f);
}

void FXDynamicsNewton::SetWind(const vector3& wind)
{
    StandIn::record("FXDynamicsNewton::SetWind");
    gWind = wind;
}

const vector3& FXDynamicsNewton::GetWind() { return gWind; }
