// How a squadron's formation breaks up for an attack on a family, as the attack command asks it:
// the attack-style tuning of that family gives it; a family without tuning flies straight at the
// enemy and scatters.
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"

// stand-in: qv_formations_prevel
int32_t AttackCommandStaticInfo::getHowToBreakFormation(int32_t family) const
{
    return m_styleTables.tuningFor(family) != nullptr ? AttackCommand::ClimbAndPeelOff : AttackCommand::StraightAndScatter;
}
