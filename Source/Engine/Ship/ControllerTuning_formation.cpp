// The formations' speed factors, as the tuning record keeps them.
#include "Source/Engine/Ship/ControllerTuning.h"

#include "Source/Engine/ITweak.h"

namespace ControllerTuning {

float formationVelocityMultiplier() { return ITweak::VelocityMultiplier(); }
float formationTurnVelocityMultiplier() { return ITweak::TurnVelocityMultiplier(); }

}  // namespace ControllerTuning
