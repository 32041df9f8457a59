// The legacy formation's move: it flies the formation to its target, lets the squadron fire back on
// the way, and finishes once the formation has met its movement goals. A member of a strike group
// keeps its station from its parent squadron instead, and the group's centre sets the pace; when
// the centre starts fighting, the others break off and fly to the destination alone.
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

// Within 10 units of the end of the route the journey animation opens again.
constexpr float kPathEndToleranceSqr = 100.0f;

// Retaliation periods; a 0 in the tuning would divide by zero, so every frame scans.
uint32_t Period(uint32_t value) { return value > 0 ? value : 1u; }

uint32_t MoveScanPeriod()
{
    return Period(ITweak::i() != nullptr ? ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming : 30u);
}

uint32_t CombatEventPeriod()
{
    return Period(ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u);
}

uint32_t Frame() { return universe != nullptr ? universe->m_frameCount : 0u; }

bool OnFrame(const Ship* lead, uint32_t period) { return (Frame() + lead->getEntID().getNumberPartOfID()) % period == 0; }

const FormationCommand* FirstFormationCommand(const Squadron* squadron)
{
    const auto& formations = squadron->getFormations();
    return formations.empty() || formations.front() == nullptr ? nullptr : formations.front()->getFormationCommand();
}

bool RunsAttack(const Squadron* squadron)
{
    const FormationCommand* command = FirstFormationCommand(squadron);
    return command != nullptr && command->getType() == FormationCommand::Attack;
}

// The group's centre fights: its first formation runs an attack and its first ship is attacking.
bool CentreAttacks(const Squadron* centre)
{
    const Ship* first = centre->getFirstShip();
    return RunsAttack(centre) && first != nullptr && first->isAttacking();
}

void PublishCombat(Squadron* squadron, const Selection& targets)
{
    if (GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(squadron->getPlayerOwner(), 1, squadron);
    event.m_selection = targets;
    GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

FormationMoveCommand::FormationMoveCommand(Formation* formation, const FormationTargetInfo& target)
    : FormationCommand(formation), m_destination(target.getDynamicPoint()), m_target(target)
{
    if (formation == nullptr)
        return;
    Squadron* squadron = getSquadron();
    StrikeGroup* group = squadron != nullptr ? squadron->getStrikeGroup() : nullptr;
    Squadron* parent = nullptr;
    vector3 offset;
    if (group != nullptr && group->getSquadronStation(squadron, parent, offset)) {
        m_flyingNormally = false;
        if (parent != nullptr) {
            FlyToSquadron station(parent, offset);
            station.setFollowStrikeGroup(true);
            formation->flyTo(station);
        } else {
            // The centre flies the order's target and takes the group along.
            formation->flyTo(target);
            group->newDestination(target.getDynamicPoint().getPosition());
        }
    } else {
        m_flyingNormally = true;
        formation->flyTo(target);
        m_useHeading = target.getMatchGoalHeading();
    }
    journeyAnimation(true);
}

// The ships keep the animation state they have.
FormationMoveCommand::~FormationMoveCommand() = default;

void FormationMoveCommand::postRestore() { FormationCommand::postRestore(); }

void FormationMoveCommand::journeyAnimation(bool moving) const
{
    if (m_pFormation == nullptr)
        return;
    const MADSTATE state = moving ? MADSTATE_Closed : MADSTATE_Open;
    for (Ent* ent : m_pFormation->getShips()) {
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        MadState* mad = mesh != nullptr ? mesh->getMadState() : nullptr;
        if (mad != nullptr && mad->getState() != state)
            mad->setState(state);
    }
}

bool FormationMoveCommand::handleMoveRequest(const vector3& destination)
{
    if (m_pFormation == nullptr)
        return false;
    DynamicPoint point;
    point.UseVector(destination);
    m_target.setDynamicPoint(point);
    m_destination = point;
    m_pFormation->flyTo(m_target);
    return true;
}

bool FormationMoveCommand::CanRetaliate() const
{
    Squadron* squadron = getSquadron();
    StrikeGroup* group = squadron != nullptr ? squadron->getStrikeGroup() : nullptr;
    if (group == nullptr || m_flyingNormally)
        return false;
    Squadron* centre = group->getCentreSquadron();
    if (centre == nullptr)
        return false;
    if (RunsAttack(centre))
        return true;
    const Ship* lead = getLeadShip();
    if (lead == nullptr)
        return false;
    const vector3 goal = centre == squadron ? m_destination.getPosition() : centre->getDestinationDtrm();
    const ShipStatic* type = lead->getShipStatic();
    const float reach = type != nullptr ? type->retaliationDistanceFromGoal : 0.0f;
    const vector3 d = lead->getPosition() - goal;
    return dot(d, d) <= reach * reach;
}

int32_t FormationMoveCommand::update(float)
{
    Ship* lead = getLeadShip();
    Squadron* squadron = getSquadron();
    if (lead == nullptr || squadron == nullptr)
        return 1;
    if (OnFrame(lead, MoveScanPeriod())) {
        m_Targets.clear();
        squadron->getRetaliationTargets(m_Targets, static_cast<SquadronTactics>(squadron->getTactics()));
        // A target that dies before the next scan must leave the list before it is deleted.
        AttackCommand::watchGoneTargets();
    }
    if (m_Targets.count() != 0) {
        if (CanRetaliate()) {
            const Player* owner = squadron->getPlayerOwner();
            squadron->orderIdleCommand(owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u,
                                       Command::CO_Internal);
            return 1;
        }
        const ShipStatic* type = lead->getShipStatic();
        const BaseCommandStaticInfo* move = type != nullptr ? type->getCommandData(LCOMMAND_Move) : nullptr;
        if (!MoveCommandStaticInfo::exclusive(move)) {
            if (squadron->tryToGetCommand(LCOMMAND_Attack) == nullptr && OnFrame(lead, CombatEventPeriod()))
                PublishCombat(squadron, m_Targets);
            m_pFormation->fireAtTarget(WeaponTargetInfo(), m_Targets);
        }
    }
    StrikeGroup* group = squadron->getStrikeGroup();
    if (group == nullptr || m_flyingNormally) {
        if (m_pFormation->finishedMovementGoals(m_useHeading))
            return 1;
        if (m_useHeading && !m_pFormation->matchedGoalRotation())
            return 0;
        if (m_pFormation->finishedPathAsFarAsItGoes(kPathEndToleranceSqr))
            journeyAnimation(false);
        return 0;
    }
    Squadron* centre = group->getCentreSquadron();
    if (centre == nullptr) {
        journeyAnimation(false);
        return 1;
    }
    if (centre == squadron) {
        if (m_pFormation->finishedMovementGoals()) {
            journeyAnimation(false);
            return 1;
        }
        m_pFormation->setMaxSpeed(group->getMaxSpeedFraction(squadron));
        return 0;
    }
    if (CentreAttacks(centre)) {
        // The centre is fighting: break off and fly on alone to where the group was going.
        Ent* object = m_destination.m_Type == DynamicPoint::SpaceObject ? m_destination.m_EntID.getAliveEntPtr() : nullptr;
        if (object != nullptr) {
            FlyToSpaceObject alone(object, m_destination.m_Offset, vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 1.0f, 0.0f));
            alone.setMoveInfinitelyClose(true);
            m_pFormation->flyTo(alone);
        } else {
            FlyToPoint alone(m_destination.getPosition());
            m_pFormation->flyTo(alone);
        }
        m_flyingNormally = true;
        return 0;
    }
    if (centre->getActiveCommand() != nullptr) {
        const FormationCommand* theirs = FirstFormationCommand(centre);
        if (theirs != nullptr && (theirs->getType() == Move || theirs->getType() == Attack))
            return 0;
    }
    if (m_pFormation->finishedMovementGoals()) {
        journeyAnimation(false);
        return 1;
    }
    return 0;
}
