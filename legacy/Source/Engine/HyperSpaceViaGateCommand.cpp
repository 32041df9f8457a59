// The legacy gate jump. Only the squadron's first formation is steered and placed; the command
// does no clean-up of its own, so a squadron stays where the transit left it.
#include "Source/Engine/HyperSpaceViaGateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// Takes the owner from the squadron, so the squadron must not be null.
void PublishGateStatus(Squadron* squadron, int32_t status)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(squadron->getPlayerOwner(), status, squadron));
}

// A living gate ship's form-gate command with a partner, or null.
FormHyperspaceGateCommand* PairedGateCommand(Ship* gate)
{
    // A dead gate ship is treated like a missing one, as is a gate whose squadron has no form-gate
    // command or whose command has no partner. Callers therefore have a single null case to
    // handle.
    Squadron* squadron = gate != nullptr && !gate->isDead() ? gate->getSquadron() : nullptr;
    Command* command = squadron != nullptr ? squadron->tryToGetCommand(LCOMMAND_FormHyperspaceGate) : nullptr;
    // The cast relies on the command having been looked up by this very type.
    auto* gateCommand = static_cast<FormHyperspaceGateCommand*>(command);
    return gateCommand != nullptr && gateCommand->getTargetGate() != nullptr ? gateCommand : nullptr;
}

void Steer(Squadron* squadron, const DynamicPoint& point)
{
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(false);
    if (Formation* first = HyperSpaceBaseCommand::firstFormation(squadron))
        first->Move(flight);
}

}  // namespace

// The point is worked out once, in state 0, and isn't refreshed if the gate moves. With the gate
// at the origin, the squadron at (0, 0, 1000) and an approach distance of 200, it is (0, 0, 200).
// A squadron exactly on the gate has no direction to scale, so the gate's own position is used.
void HyperSpaceViaGateCommand::flyToNearGate(Ship* gate)
{
    // The point a gate radius short of the gate on the squadron's side.
    Squadron* squadron = getSquadron();
    const vector3 at = gate->getPosition();
    vector3 back = squadron->getPositionDtrm() - at;
    if (back.lengthSquared() > 0.0f)
        back.NormalizeToLength(FormHyperspaceGateCommand::approachDistance(gate));
    DynamicPoint point;
    point.UseVector(at + back);
    Steer(squadron, point);
}

void HyperSpaceViaGateCommand::flyToGate(Ship* gate)
{
    DynamicPoint point;
    point.UseSpaceObject(gate);
    Steer(getSquadron(), point);
}

// The gate is looked up from its id on every step, so no pointer is kept between steps. From state
// 3 on the id names the exit gate, and the same test then watches over that one.
bool HyperSpaceViaGateCommand::update(float dt)
{
    m_Time -= dt;
    if (getSquadron() == nullptr)
        return false;
    Ship* gate = Squadron::asShip(m_gateTarget.getEntPtr());
    FormHyperspaceGateCommand* gateCommand = PairedGateCommand(gate);
    if (gateCommand == nullptr)
        return gateLost();
    return updateWithGate(dt, gate, gateCommand);
}

bool HyperSpaceViaGateCommand::updateWithGate(float dt, Ship* gate, FormHyperspaceGateCommand* gateCommand)
{
    Squadron* squadron = getSquadron();
    // Ownership matters only up to entry. Once the squadron has registered, an ended alliance no
    // longer stops the jump.
    if (m_State <= 2) {
        const Player* owner = squadron->getPlayerOwner();
        const Player* gateOwner = gate->getPlayerOwner();
        if (owner == nullptr || gateOwner == nullptr || !(gateOwner == owner || gateOwner->isAlliedWith(owner)))
            return false;
    }
    const float r = FormHyperspaceGateCommand::approachDistance(gate);
    switch (m_State) {
    case 0: {
        squadron->FormFormations(1);
        flyToNearGate(gate);
        const Ship* first = squadron->getFirstShip();
        const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
        if (type != nullptr && MoveCommandStaticInfo::exclusive(type->getCommandData(LCOMMAND_Move)))
            squadron->disableCommands();
        m_State = 1;
        return true;
    }
    case 1: {
        const Ship* first = squadron->getFirstShip();
        // Compares squares: 4r² is the square of 2r. With r at 200 the turn into the gate comes
        // inside 400, before the squadron reaches the near point 200 out.
        if (first != nullptr && (gate->getPosition() - first->getPosition()).lengthSquared() < 4.0f * r * r) {
            flyToGate(gate);
            m_State = 2;
        }
        return true;
    }
    case 2: {
        Formation* first = firstFormation(squadron);
        if (first == nullptr || !first->reachedGoal(false, r * r))
            return true;
        if (!gateCommand->registerWithGate(squadron))
            return false;
        // Out beyond the partner gate the way the squadron flew in.
        vector3 offset = gate->getPosition() - squadron->getPositionDtrm();
        // The offset points from the squadron through the gate: gate at the origin, squadron at
        // (0, 0, 50) and exit distance 300 give (0, 0, -300). It has to be taken now, while the
        // squadron is still at the entry gate. A zero offset stays zero.
        if (offset.lengthSquared() > 0.0f)
            offset.NormalizeToLength(FormHyperspaceGateCommand::exitDistance(gate));
        m_offestFromEndGate = offset;
        const Squadron* partner = gateCommand->getTargetGate();
        const Ship* exitGate = partner != nullptr ? partner->getFirstShip() : nullptr;
        // From here the target is the exit gate, which exitHyperspace uses to place the squadron.
        // A partner without a lead ship leaves a default id.
        m_gateTarget = exitGate != nullptr ? exitGate->getEntID() : EntID();
        if (universe == nullptr || !universe->getHyperspaceManager().canHyperspace(*squadron))
            return false;
        PublishGateStatus(squadron, 1);
        HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        m_State = 3;
        first->stop();
        return true;
    }
    case 3:
        // A busy hold pauses the fade without ending the command; it goes on from the same
        // progress once the hold is free.
        if (ableToEnterHyperspace()) {
            squadron->updateHyperspace(dt);
            if (squadron->getHyperspaceProgress() >= 1.0f) {
                // Set before the manager's call so that a state set during that call is kept.
                m_State = 4;
                universe->getHyperspaceManager().hyperspaceSquadron(*squadron);
            }
        }
        return true;
    // Nothing to do until the manager calls exitHyperspace or dropOutOfHyperspace, both of which
    // set state 6.
    case 4:
        return true;
    case 5:
        squadron->updateHyperspace(dt);
        if (squadron->getHyperspaceProgress() >= 1.0f) {
            const Ship* first = squadron->getFirstShip();
            m_Time = first != nullptr ? first->getHyperspaceRecoveryTime() : 0.0f;
            m_State = 7;
        }
        return true;
    // The states don't run in numeric order: 4 is followed by 6, then 5, then 7. A drop-out starts
    // no effect itself, so for it the fading in begins here.
    case 6:
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
        m_State = 5;
        return true;
    case 7:
        return m_Time > 0.0f;
    default:
        return false;
    }
}

// In transit the manager's callback moves the state to 6, and the result is then true so the
// command goes on. If the state is still 4, as without a universe, the command ends. In any other
// state the owner is told directly and the command ends at once.
bool HyperSpaceViaGateCommand::gateLost()
{
    Squadron* squadron = getSquadron();
    if (m_State == 4) {
        // The manager's drop-out tells the squadron's owner (status 3) and calls back here.
        if (universe != nullptr)
            universe->getHyperspaceManager().dropOutOfHyperspace(*squadron);
        return m_State != 4;
    }
    PublishGateStatus(squadron, 3);
    return false;
}

float HyperSpaceViaGateCommand::getTransitTime() const
{
    const Ship* first = getSquadron() != nullptr ? getSquadron()->getFirstShip() : nullptr;
    return first != nullptr ? first->getGateTransitTime() : 0.0f;
}

// Relies on the target and the offset that state 2 stored. With the exit gate at (5000, 0, 0) and
// an offset of (0, 0, -300) the search for free space starts at (5000, 0, -300). If the gate is
// gone the squadron isn't moved.
void HyperSpaceViaGateCommand::exitHyperspace()
{
    Squadron* squadron = getSquadron();
    if (const Ent* exitGate = m_gateTarget.getEntPtr(); exitGate != nullptr && squadron != nullptr) {
        placeFirstFormation(squadron, freeSpaceNear(squadron, exitGate->getPosition() + m_offestFromEndGate), false,
                            vector3::zero, vector3::zero);
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
    }
    m_State = 6;
}

// Needs no gate, so it also works when the exit gate has been lost.
void HyperSpaceViaGateCommand::dropOutOfHyperspace()
{
    m_State = 6;
    if (Squadron* squadron = getSquadron())
        placeFirstFormation(squadron, freeSpaceNear(squadron, squadron->getPositionDtrm()), false, vector3::zero,
                            vector3::zero);
}

struct HyperSpaceViaGateSaveRows {
    // The stored id may be the entry or the exit gate, depending on the state, so the two must be
    // saved and restored together.
    static constexpr SaveData rows[] = {
        EntIDSaveRow::Row("m_gateTarget", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_gateTarget), SDF_Determ),
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_Time", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_Time), 4, 1, SDF_Determ),
        SaveRow::Plain("m_offestFromEndGate", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_offestFromEndGate), 4, 3,
                       SDF_Determ),
    };
};

bool HyperSpaceViaGateCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<HyperSpaceViaGateSaveRows::rows>(data, "HyperSpaceViaGateCommand", this, type) &&
           saveHyperspaceBase(data, type);
}

bool HyperSpaceViaGateCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("HyperSpaceViaGateCommand", this, HyperSpaceViaGateSaveRows::rows) &&
           restoreHyperspaceBase(data);
}
