// The speed factor of the attack style flying a formation.
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"

float FormationCommand::attackStyleMultiplier() const
{
    const AttackStyle* style = getAttackStyle();
    return style != nullptr ? style->getMultiplier() : 1.0f;
}
