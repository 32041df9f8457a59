// How the formation's move flies: its own target or its strike-group leader, the journey
// animation, the fire on the way, and when it is over.
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

// Animation states of the journey: open at rest, closed while under way.
constexpr int32_t kMadOpen = 1;
constexpr int32_t kMadClosed = 2;

// Retaliation periods; 0 in the tuning counts as 1.
uint32_t Period(uint32_t value) { return value > 0 ? value : 1u; }

// Counted in frames, 30 when no tuning is loaded. Period keeps it above 0 because update takes a
// remainder by it.
uint32_t MoveScanPeriod()
{
    return Period(ITweak::i() != nullptr ? ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming : 30u);
}

// Reads the idle scan's tuning value, so changing that also changes how often a moving squadron
// publishes its combat event.
uint32_t CombatEventPeriod()
{
    return Period(ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u);
}

}  // namespace

// Picks what to fly. Without a strike group, or with a followed object that is no longer alive, it
// flies the given target; otherwise a non-agile member flies at its offset from the followed
// squadron or object. Only an agile member leaves m_flyingNormally false, which is what
// CanRetaliate and update go by later.
FormationMoveCommand::FormationMoveCommand(Formation* formation, const FormationTargetInfo& target)
    : FormationCommand(formation), m_destination(target.getDynamicPoint())
{
    Squadron* squadron = getSquadron();
    if (formation == nullptr)
        return;
    auto flyOwnTarget = [&] {
        m_flyingNormally = true;
        formation->flyTo(target);
        m_useHeading = target.getMatchGoalHeading();
    };
    if (squadron == nullptr || squadron->m_strikeGroup == nullptr) {
        flyOwnTarget();
    } else if (!squadron->m_strikeGroupAgile) {
        // An agile member flies nothing of its own: it only waits for its leader (see update).
        Ent* followed = squadron->m_strikeGroupFollow.getAliveEntPtr();
        Ship* followedShip = followed != nullptr ? squadron->m_strikeGroupFollow.getShipPtr() : nullptr;
        if (followed == nullptr) {
            flyOwnTarget();
        } else if (followedShip != nullptr && followedShip->getSquadron() != nullptr) {
            m_flyingNormally = true;
            FlyToSquadron follow(followedShip->getSquadron(), squadron->m_strikeGroupOffset);
            follow.setMatchGoalHeading(true);
            formation->flyTo(follow);
            // The follow target asks for a matching heading, so arrival has to wait for it too,
            // whatever the given target said.
            m_useHeading = true;
        } else {
            m_flyingNormally = true;
            FlyToSpaceObject follow(followed, squadron->m_strikeGroupOffset, true);
            follow.setMatchGoalHeading(true);
            formation->flyTo(follow);
            m_useHeading = true;
        }
    }
    if (Ship* lead = getLeadShip())
        m_animated = lead->getEntID();
    setJourneyAnimation(true);
}

// Also covers a move cut short before arrival. The old command must be gone before the next one is
// constructed, or this would open the ship again after the new journey had closed it.
FormationMoveCommand::~FormationMoveCommand() { setJourneyAnimation(false); }

void FormationMoveCommand::setJourneyAnimation(bool underWay) const
{
    // By id: the command may outlive its ship (a formation deleted after its ship).
    Ship* lead = m_animated.getShipPtr();
    MadState* mad = lead != nullptr ? lead->getMadState() : nullptr;
    const int32_t state = underWay ? kMadClosed : kMadOpen;
    // update may ask for the open state on many frames in a row; the state is set only when it
    // differs.
    if (mad != nullptr && !mad->getState(state))
        mad->setState(state);
}

// False for a member flying a target of its own. The goal is this command's destination when the
// squadron is the group's centre, otherwise the centre squadron's destination; a centre that is
// already attacking allows it at any distance.
bool FormationMoveCommand::CanRetaliate() const
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->m_strikeGroup == nullptr || m_flyingNormally)
        return false;
    Squadron* centre = squadron->m_strikeGroup->getCentreSquadron(nullptr);
    if (centre == nullptr)
        return false;
    vector3 goal;
    if (centre == squadron) {
        goal = m_destination.getPosition();
    } else {
        const FormationCommand* theirs = centre->m_formation != nullptr ? centre->m_formation->getFormationCommand() : nullptr;
        if (theirs != nullptr && theirs->getType() == Attack)
            return true;
        goal = centre->getDestinationDtrm();
    }
    const Ship* lead = getLeadShip();
    if (lead == nullptr)
        return false;
    const ShipStatic* type = lead->getShipStatic();
    const float reach = type != nullptr ? type->retaliationDistanceFromGoal : 0.0f;
    const vector3 d = lead->getPosition() - goal;
    // Squared lengths avoid a root, and the limit itself is outside: with a reach of 500, an
    // offset of (300, 0, 400) gives 250000 < 250000, so false. A reach of 0 never allows it.
    return d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
}

// Returns 1 when the command is over, which includes a missing formation, squadron or lead ship,
// and 0 while it goes on.
int32_t FormationMoveCommand::update(float)
{
    Formation* formation = m_pFormation;
    Squadron* squadron = getSquadron();
    Ship* lead = getLeadShip();
    if (formation == nullptr || squadron == nullptr || lead == nullptr)
        return 1;

    // Rescans fall on frames offset by the lead ship's number, so squadrons spread them out.
    const uint32_t stagger = (universe != nullptr ? universe->m_frameCount : 0u) + lead->getEntID().getNumberPartOfID();
    // With ship number 7 and a period of 30, the scans fall on frames 23, 53 and 83. Between scans
    // the list stays, so the firing below goes on with the last targets found.
    if (stagger % MoveScanPeriod() == 0) {
        m_Targets.clear();
        squadron->getRetaliationTargets(m_Targets);
    }
    if (!m_Targets.empty()) {
        if (CanRetaliate()) {
            // The idle command deals with the enemies; this command is deleted with the formation's
            // change of flight, so nothing of it is touched afterwards.
            const Player* owner = squadron->getPlayerOwner();
            squadron->orderIdleCommand(owner != nullptr ? owner->m_playerIndex : -1, Command::CO_Internal);
            return 1;
        }
        if (!MoveCommandStaticInfo::exclusive(lead != nullptr ? lead->getCommandDataStatic(COMMAND_Move) : nullptr)) {
            // Only the event is held to its period, and it is left out while the squadron has an
            // attack command; the shots below are asked for on every update.
            if (squadron->tryToGetCommand(COMMAND_Attack) == nullptr && stagger % CombatEventPeriod() == 0) {
                if (GameEventSys* events = GameEventSys::Instance()) {
                    GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 1, squadron);
                    combat.m_selection = m_Targets;
                    events->PublishEvent(combat);
                }
            }
            lead->fireWeaponsAtTarget(WeaponTargetInfo(), m_Targets);
        }
    }

    // Keeping with the strike group's leader.
    StrikeGroupMember* own = nullptr;
    StrikeGroupMember* leading = squadron->getLeadingMember(&own);
    Squadron* leader = squadron;
    if (leading != nullptr && leading->shipPtr != nullptr && leading->shipPtr->getSquadron() != nullptr)
        leader = leading->shipPtr->getSquadron();
    // Entered when another squadron leads, or when this one has not been given a flight of its
    // own.
    if (leader != squadron || !m_flyingNormally) {
        Formation* theirs = leader->m_formation;
        const FormationCommand* running = theirs != nullptr ? theirs->getFormationCommand() : nullptr;
        Ship* leaderShip = leader->getLeadShip();
        if (running != nullptr && running->getType() == Attack && leaderShip != nullptr && leaderShip->isAttacking()) {
            // The leader fights: chase on our own.
            if (Ent* object = m_destination.m_EntID.getAliveEntPtr()) {
                FlyToSpaceObject chase(object, m_destination.m_Offset, vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 1.0f, 0.0f));
                chase.setMoveInfinitelyClose(true);
                formation->flyTo(chase);
            } else {
                formation->flyTo(FlyToPoint(m_destination.getPosition()));
            }
            // From here on the formation counts as flying its own target: CanRetaliate turns
            // false, and this update falls through to the arrival checks below.
            m_flyingNormally = true;
        } else if (leader->getActiveCommand() != nullptr && running != nullptr &&
                   (running->getType() == Attack || running->getType() == Move)) {
            // The leader is still moving or attacking, so the command stays open without asking
            // about its own movement goals.
            return 0;
        } else {
            // The leader has nothing left to follow, so meeting the position goals is enough; the
            // heading is not asked for, unlike at arrival below.
            if (formation->finishedMovementGoals(false, 0.0f, false)) {
                setJourneyAnimation(false);
                return 1;
            }
            return 0;
        }
    }

    // Arrival.
    if (formation->finishedMovementGoals(m_useHeading, 0.0f, false)) {
        setJourneyAnimation(false);
        return 1;
    }
    if (m_useHeading && !formation->matchedGoalRotation())
        return 0;
    // The ship may open before the command is over: the path is flown out, but the movement goals
    // are not yet met, so 0 is still returned.
    if (formation->finishedPathAsFarAsItGoes(100.0f))
        setJourneyAnimation(false);
    return 0;
}

// The lead ship's id has no save row, so it is taken again here; without it the animation could
// not be ended through setJourneyAnimation.
void FormationMoveCommand::postRestore(SaveGameData* data)
{
    FormationCommand::postRestore(data);
    if (Ship* lead = getLeadShip())
        m_animated = lead->getEntID();
}
