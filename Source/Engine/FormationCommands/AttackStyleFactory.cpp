/*
 * Turns a style type number into objects through two parallel switches: one builds the running
 * style for a formation, the other the empty tuning record for the same type.
 * AttackStyleStatic::createStatic forwards to the second, and AttackStyleTables::load then fills
 * the record through loadData. Both switches name the same eight types, and a new type needs a
 * case in each.
 */
#include "Source/Engine/FormationCommands/AttackStyleFactory.h"

#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"

namespace AttackStyleFactory {

// The arguments go unchanged to the constructor of the chosen class. The caller receives a plain
// new object to own, or null for any number without a case, such as the 8 that the base record's
// GetType returns.
AttackStyle* create(int32_t type, const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                    int32_t family)
{
    switch (type) {
    case AttackStyle::JustShoot:
        return new JustShootAttackStyle(parent, formation, targets, family);
    case AttackStyle::MoveToTargetAndShoot:
        return new MoveToTargetAndShootAttackStyle(parent, formation, targets, family);
    case AttackStyle::DogFight:
        return new DogFightAttackStyle(parent, formation, targets, family);
    case AttackStyle::CircleStrafe:
        return new CircleStrafeAttackStyle(parent, formation, targets, family);
    case AttackStyle::FlyRound:
        return new FlyRoundAttackStyle(parent, formation, targets, family);
    case AttackStyle::FaceTarget:
        return new FaceTargetAttackStyle(parent, formation, targets, family);
    case AttackStyle::Kamikaze:
        return new KamikazeAttackStyle(parent, formation, targets, family);
    case AttackStyle::AttackRun:
        return new AttackRunAttackStyle(parent, formation, targets, family);
    default:
        return nullptr;
    }
}

// The record holds only its member defaults until loadData runs. AttackStyleTables::load uses the
// result without a null test, relying on its own check for 0 to 7, so each number in that range
// needs a case here.
AttackStyleStatic* createStatic(int32_t type)
{
    switch (type) {
    case AttackStyle::JustShoot:
        return new JustShootStatic;
    case AttackStyle::MoveToTargetAndShoot:
        return new MoveToTargetAndShootStatic;
    case AttackStyle::DogFight:
        return new DogFightStatic;
    case AttackStyle::CircleStrafe:
        return new CircleStrafeStatic;
    case AttackStyle::FlyRound:
        return new FlyRoundStatic;
    case AttackStyle::FaceTarget:
        return new FaceTargetStatic;
    case AttackStyle::Kamikaze:
        return new KamikazeStatic;
    case AttackStyle::AttackRun:
        return new AttackRunStatic;
    default:
        return nullptr;
    }
}

}  // namespace AttackStyleFactory
