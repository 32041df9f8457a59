/*
 * Answers questions about a command's target from the state of the objects at the moment of the
 * call; nothing is cached or changed here. Each function accepts a null target and settles that
 * case before any member of it is read.
 */
#include "Source/Engine/CommandSight.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Visibility.h"

bool commandSeesTarget(const Command& command, const Ent* target)
{
    if (target == nullptr || (target->getLocalFlags() & Ent::LF_Hidden) != 0 || target->isInHyperspace())
        return false;
    const int32_t player = command.getPlayerIndex();
    // A negative index must leave before the cast below: -1 would become 4294967295 as a player
    // number.
    if (player < 0)
        return true;
    return const_cast<Ent*>(target)->getVisibility().getVisibility(static_cast<uint32_t>(player)) != VisNone;
}

vector3 commandTargetDestination(const Command& command, const Ent* target, bool visual)
{
    // The Command:: qualifier bypasses virtual dispatch, so a derived command's override is not
    // entered from here.
    if (target == nullptr)
        return visual ? command.Command::getDestinationVis() : command.Command::getDestinationDtrm();
    return visual ? target->getInterpolatedGeometricCenter() : target->getPosition();
}

Ent* latchingEntToNotAvoid(const Command& command, Ent* target)
{
    const Squadron* squadron = command.getSquadron();
    const Formation* formation = squadron != nullptr ? squadron->m_formation : nullptr;
    const FormationCommand* flying = formation != nullptr ? formation->getFormationCommand() : nullptr;
    // A missing squadron, formation or formation command falls through to the target; during a
    // latch the formation's answer is returned even if null.
    if (flying != nullptr && flying->getType() == FormationCommand::Latch)
        return formation->getEntToNotAvoid();
    return target;
}

bool holdsLatched(const Ent* holder, const Ent* object)
{
    const auto* mesh = holder != nullptr ? const_cast<Ent*>(holder)->getEntMeshPtr() : nullptr;
    const auto* latched = object != nullptr ? const_cast<Ent*>(object)->getEntMeshPtr() : nullptr;
    const LatchManager* latches = mesh != nullptr ? mesh->getLatchManager() : nullptr;
    return latches != nullptr && latched != nullptr && latches->isLatchedToEnt(latched);
}
