/*
 * Runs a squadron's order to capture a ship as a state machine that update advances by at most one
 * state per call. The usual path is Start, ClosingIn, TakingPoint, LatchingOn, Boarding; losing
 * sight of the target on the way in leads to Searching, which goes back to Start once the target
 * is seen. The lead ship decides distance, registration and latching, while the first formation
 * carries out flight, latching and fire. Once latching has begun, the order ends through unLatch,
 * which releases the ships and leaves the state Finished.
 */
#include "Source/Engine/CaptureCommand.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

float StartLatchDistance() { return ITweak::i() != nullptr ? ITweak::i()->Capture.startLatchCommandDistance : 600.0f; }

// Left squared to spare the root, so limits must be squared too: points 3 and 4 apart on two axes
// give 25, not 5.
float SquaredDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return dot(d, d);
}

// The capture point the target's manager gives the ship; the target's centre when its type has
// none.
LatchManager::LatchPoint CapturePointFor(const Ship* target, const Ship* ship)
{
    const CaptureManager* captures = target->getCaptureManager();
    const LatchManager::LatchPoint* point = captures != nullptr ? captures->getPointFor(ship) : nullptr;
    return point != nullptr ? *point : LatchManager::LatchPoint();
}

}  // namespace

CaptureCommand::CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(LCOMMAND_Capture, squadron, origin), m_Target(target)
{
}

// Looked up afresh on each call, so the lead may be another ship on the next update; null without
// a squadron or with an empty one.
Ship* CaptureCommand::firstShip() const
{
    const Squadron* squadron = getSquadron();
    return squadron != nullptr && !squadron->getShips().empty() ? squadron->getShips().front() : nullptr;
}

Formation* CaptureCommand::firstFormation() const
{
    const Squadron* squadron = getSquadron();
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

float CaptureCommand::latchOffset() const
{
    const auto* info = dynamic_cast<const CaptureCommandStaticInfo*>(getStaticInfo());
    return info != nullptr ? info->m_latchOffset : 0.0f;
}

// A negative player index counts as not seeing the target, which also keeps it from being cast to
// a huge unsigned index.
bool CaptureCommand::targetSeen(const Ent* target) const
{
    const int32_t player = getPlayerIndex();
    return player >= 0 && const_cast<Ent*>(target)->getVisibility().getVisibility(static_cast<uint32_t>(player)) != VisNone;
}

void CaptureCommand::showOnEveryShip(int32_t state) const
{
    const Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return;
    for (Ship* ship : squadron->getShips()) {
        if (ship->getMadState() != nullptr)
            ship->getMadState()->setState(static_cast<MADSTATE>(state));
    }
}

// The target may be null, as it is when update finds it dead, and the event is still published;
// without a lead ship there is none.
void CaptureCommand::failed(const Ent* target)
{
    const Ship* lead = firstShip();
    if (GameEventSys::Instance() != nullptr && lead != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_ShipCaptureFailed(lead->getPlayerOwner(), lead, target));
}

void CaptureCommand::moveToTarget(Ent* target)
{
    if (Formation* formation = firstFormation(); formation != nullptr && target != nullptr) {
        FormationTargetInfo flight;
        DynamicPoint point;
        // The point is tied to the entity rather than to a position, since ClosingIn gives no
        // further move order while the target travels.
        point.UseSpaceObject(target);
        flight.setDynamicPoint(point);
        formation->Move(flight);
    }
    m_State = ClosingIn;
}

void CaptureCommand::moveToLastKnownPosition()
{
    if (Formation* formation = firstFormation()) {
        FormationTargetInfo flight;
        DynamicPoint point;
        point.UseVector(m_lastKnownPosition);
        flight.setDynamicPoint(point);
        formation->Move(flight);
    }
    m_State = Searching;
}

bool CaptureCommand::tooFarAwayFromTarget(const Ent* target) const
{
    const Ship* lead = firstShip();
    return lead != nullptr && target != nullptr && SquaredDistance(lead->getPosition(), target->getPosition()) > kTooFarSquared;
}

// Row 1 of the orientation serves as the up direction: with an identity matrix and an offset of
// 20, the point (5, 0, 0) becomes (5, 20, 0).
vector3 CaptureCommand::LatchPositionAbove(const vector3& point, const matrix3& orientation, float offset)
{
    return point + offset * orientation.GetRow(1);
}

// Gives the place where the line from `from` to the target's position enters its model box. A
// missing model or a line that misses the box gives the target's position, and a start inside the
// box gives `from` itself, because enter stays 0.
vector3 CaptureCommand::AimPointOn(const Ent* target, const vector3& from)
{
    const vector3 to = target->getPosition();
    const EntStatic* type = target->getStatic();
    if (type == nullptr || type->model == nullptr)
        return to;
    const Collision::OBB box = type->model->GetLocalOBB();
    // The segment in the target's frame, then the slab test against the box.
    const matrix3 frame = target->getCoordSys();
    const vector3 start = mulTranspose(from - to, frame) - box.Center;
    const vector3 delta = mulTranspose(to - from, frame);
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const vector3 along = box.Axis(axis);
        const float s = dot(start, along);
        const float d = dot(delta, along);
        const float half = axis == 0 ? box.Extents.x : axis == 1 ? box.Extents.y : box.Extents.z;
        // The line runs parallel to this pair of faces, so dividing by d is ruled out: it either
        // lies between them for its whole length or misses the box.
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(s) > half)
                return to;
            continue;
        }
        // Fractions of the segment at which it crosses the two faces. With half 10, s 50 and d -50
        // they are 1.2 and 0.8; after the swap enter becomes 0.8 and leave stays 1, so the hit
        // lies 10 from the box centre.
        float t0 = (-half - s) / d;
        float t1 = (half - s) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return to;
    }
    return from + enter * (to - from);
}

void CaptureCommand::unLatch()
{
    // Resolved here without update's test for being alive; when it is null the boarding effects
    // still stop and the formation still halts.
    Ship* target = m_Target.getShipPtr();
    if (const Squadron* squadron = getSquadron()) {
        for (Ship* ship : squadron->getShips()) {
            SimHooks::effects().boarding(ship, nullptr, false);
            // A ship may still be on its way or attached elsewhere, so only those latched to this
            // very target are released.
            if (target != nullptr && ship->getWhatWeAreLatchedTo() == target)
                target->unLatchObject(ship);
            if (target != nullptr && target->getCaptureManager() != nullptr)
                target->getCaptureManager()->unRegisterShip(ship);
        }
    }
    if (Formation* formation = firstFormation()) {
        FormationTargetInfo flight;
        DynamicPoint point;
        // A move to the formation's own position replaces the earlier flight or latch goal before
        // the stop.
        point.UseVector(formation->getPosition());
        flight.setDynamicPoint(point);
        formation->Move(flight);
        formation->stop();
    }
    showOnEveryShip(MADSTATE_CaptureInActive);
    m_State = Finished;
}

void CaptureCommand::cleanUpCommand()
{
    showOnEveryShip(MADSTATE_CodeGreen);
    // unLatch sets Finished, so an order that update has already unlatched is not released a
    // second time here.
    if (m_State == LatchingOn || m_State == Boarding)
        unLatch();
    Command::cleanUpCommand();
}

bool CaptureCommand::update(float)
{
    Ship* target = m_Target.getAliveEntPtr() != nullptr ? m_Target.getShipPtr() : nullptr;
    CaptureManager* captures = target != nullptr ? target->getCaptureManager() : nullptr;
    Ship* lead = firstShip();
    Formation* formation = firstFormation();
    if (target == nullptr || captures == nullptr || lead == nullptr || formation == nullptr) {
        if (m_State == LatchingOn || m_State == Boarding)
            unLatch();
        failed(target);
        return false;
    }
    const Player* owner = lead->getPlayerOwner();
    const Player* targetOwner = target->getPlayerOwner();
    // Both owners must exist and differ without being allied; a target without an owner is not
    // hostile.
    const bool hostile = targetOwner != nullptr && owner != nullptr && targetOwner != owner && !target->isAlliedWith(owner);
    // An activation state of 2 keeps the order going whoever owns the target; otherwise it needs a
    // hostile target whose disabled time has run out. This is checked on every update, so a change
    // of owner can end a boarding under way.
    const bool goesOn = captures->m_activationState == 2 || (hostile && captures->m_disabledTime <= 0.0f);
    if (!goesOn) {
        if (m_State == Finished) {
            showOnEveryShip(MADSTATE_CaptureInActive);
        } else if (m_State == LatchingOn || m_State == Boarding) {
            unLatch();
        }
        return false;
    }
    switch (m_State) {
    case Start:
        moveToTarget(target);
        return true;
    case ClosingIn: {
        // Stored before the visibility test, so that a search starting in this same update heads
        // for the newest position.
        m_lastKnownPosition = target->getPosition();
        const float start = target->getBoundingSphere().Radius + StartLatchDistance();
        // With a radius of 200 and the default 600 the approach ends within 800, compared as
        // 640000.
        if (SquaredDistance(target->getPosition(), lead->getPosition()) < start * start) {
            formation->stop();
            // Scripted orders never switch to searching, whatever the player can see.
            m_State = TakingPoint;
        } else if (getCommandOrigin() != CO_Script && !targetSeen(target)) {
            moveToLastKnownPosition();
        }
        return true;
    }
    case Searching:
        if (targetSeen(target)) {
            // Start issues a new move at the next update, replacing the flight to the last known
            // position.
            m_State = Start;
        } else if (formation->finishedMovementGoals(false, kSearchReachSquared)) {
            failed(target);
            return false;
        }
        return true;
    case TakingPoint:
        // Asking first avoids registering the lead twice. If registration is refused the state
        // stays and is tried again next update, unless the target has drifted beyond
        // kTooFarSquared, which resumes the approach.
        if (captures->isShipRegistered(lead) || captures->registerShip(lead)) {
            target->addAttacker(lead);
            const LatchManager::LatchPoint point = CapturePointFor(target, lead);
            formation->Latch(m_Target, LatchPositionAbove(point.position, point.orientation, latchOffset()),
                             point.orientation, false);
            m_State = LatchingOn;
        } else if (tooFarAwayFromTarget(target)) {
            moveToTarget(target);
        }
        return true;
    case LatchingOn:
        if (lead->isLatched()) {
            m_State = Boarding;
            captures->latchShip(lead);
            // The effect starts for the whole squadron although only the lead was tested; unLatch
            // stops it for each ship.
            for (Ship* ship : getSquadron()->getShips())
                SimHooks::effects().boarding(ship, nullptr, true);
        }
        return true;
    case Boarding:
        if (lead->isLatched()) {
            const vector3 aim = AimPointOn(target, lead->getPosition());
            const WeaponTargetInfo info(target, mulTranspose(aim - target->getPosition(), target->getCoordSys()),
                                        vector3(0.0f, 0.0f, 0.0f), aim);
            const MadState* shown = lead->getMadState();
            // The lead must already show the capture state before the formation fires. That state
            // is requested below, after this test, so the first boarding update normally only asks
            // for it.
            if (shown != nullptr && shown->getState() == MADSTATE_CaptureActive) {
                Selection targets;
                targets.push_back(target);
                formation->fireAtTarget(info, targets);
            }
            showOnEveryShip(MADSTATE_CaptureActive);
        }
        return true;
    case Finished:
        showOnEveryShip(MADSTATE_CaptureInActive);
        return false;
    default:
        return true;
    }
}

struct CaptureCommandSaveRows {
    // Saving and restoring share this table, so a field added here takes part in both. m_State is
    // stored as a 4-byte number, so renumbering the states would change what existing saves mean.
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(CaptureCommand, m_State), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_Target", QV_SAVE_OFFSET(CaptureCommand, m_Target), SDF_Determ),
        SaveRow::Plain("m_lastKnownPosition", QV_SAVE_OFFSET(CaptureCommand, m_lastKnownPosition), 4, 3, SDF_Determ),
    };
};

bool CaptureCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<CaptureCommandSaveRows::rows>(data, "CaptureCommand", this, type);
}

bool CaptureCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("CaptureCommand", this, CaptureCommandSaveRows::rows);
}
