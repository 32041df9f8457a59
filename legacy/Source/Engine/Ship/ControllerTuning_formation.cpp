#include "Source/Engine/Ship/ControllerTuning.h"

#include "Source/Engine/ITweak.h"

// The formations' speed factors of the legacy tuning record; its defaults before it is read.
namespace ControllerTuning {

float formationVelocityMultiplier()
{
    return ITweak::i() != nullptr ? ITweak::i()->Formation.VelocityMultiplier : 0.6f;
}

float formationTurnVelocityMultiplier()
{
    return ITweak::i() != nullptr ? ITweak::i()->Formation.TurnVelocityMultiplier : 0.7f;
}

}  // namespace ControllerTuning
