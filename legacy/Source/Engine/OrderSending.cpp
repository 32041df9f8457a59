/*
 * Turns plain function calls into order objects and hands them to the running session's
 * `sendOrder` hook. A sender checks its preconditions, may apply a preview to local queues, holds
 * or squadrons, then goes through `Send`, which builds the order from its arguments, or
 * `SendBuilt`, which takes a finished one. Both stop during playback, so senders that touch local
 * state before that point have to test for playback themselves. The senders return nothing, so a
 * caller can't tell a dropped order from a sent one.
 */
#include "Source/Engine/OrderSending.h"

#include <memory>
#include <utility>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Previews are made only where orders get feedback (every game but a replay).
bool HasProxy()
{
    // The hook is copied and tested before the call; with no hook installed the answer is false,
    // so previews are skipped while orders may still go out.
    const auto live = SimHooks::session().liveGame;
    return live != nullptr && live();
}

// To the game's network (GameObj::SendOrder); without a running game the order is dropped.
template <class T>
void SendBuilt(std::unique_ptr<T> order)
{
    // Tested here as well as in `Send`, because many senders build their order themselves and come
    // straight here. The order is freed with its pointer on return.
    if (PlayingBack())
        return;
    // The move gives the order away, so nothing may read or change it after this call.
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::move(order), false);
}

// Tests for playback before constructing, so a replay doesn't even build the order. It suits
// orders whose constructor takes all that is to be set; where split has to be set afterwards,
// senders use `WithSplit` and `SendBuilt` instead.
template <class T, class... Args>
void Send(Args&&... args)
{
    if (!PlayingBack())
        SendBuilt(std::make_unique<T>(std::forward<Args>(args)...));
}

// Copies the selection in its order, leaving out null entries and those whose id no longer
// resolves to a live object. Four entries with one null and one dead give a result of two; the
// caller's selection is unchanged.
Selection LiveOnly(const Selection& objects)
{
    Selection live;
    for (uint32_t i = 0; i < objects.count(); ++i) {
        Ent* ent = objects[i];
        if (ent != nullptr && ent->getEntID().getAliveEntPtr() != nullptr)
            live.push_back(ent);
    }
    return live;
}

// The type is tested before the cast because `static_cast` checks nothing itself. A dead object
// and a live one that is no ship both give null.
Ship* ShipOf(const EntID& id)
{
    Ent* ent = id.getAliveEntPtr();
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

// Null has two causes that callers can't tell apart: the id names no live ship, or the ship
// returns no queue.
BuildQueue* QueueOf(const EntID& builder)
{
    const Ship* ship = ShipOf(builder);
    return ship != nullptr ? ship->getBuildQueue() : nullptr;
}

Player* PlayerOf(uint32_t player)
{
    return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(player)) : nullptr;
}

// The value constructors start with split set; the senders choose.
template <class T>
std::unique_ptr<T> WithSplit(std::unique_ptr<T> order, bool split)
{
    // Must happen before the order is sent, since the sender no longer owns it afterwards.
    order->split = split;
    return order;
}

// Looks at the active command alone; a null squadron or one without an active command counts as
// not jumping.
bool Jumping(const Squadron* squadron)
{
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (command == nullptr)
        return false;
    const int32_t type = command->getCommandType();
    return type == LCOMMAND_Hyperspace || type == LCOMMAND_HyperspaceViaGate;
}

// Gives -1 without a universe or a current player. Callers have to deal with that before casting
// to unsigned, where -1 would become 4294967295.
int32_t LocalIndex()
{
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return local != nullptr ? local->getPlayerIndex() : -1;
}

}  // namespace

// ----- squadron moves -----

void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, uint32_t player,
                   bool attackMove, bool split)
{
    Send<MoveOrder>(player, squadrons, destination, origin, attackMove, split);
}

void sendMoveToEntOrder(const SquadronList& squadrons, const EntID& target, const vector3& origin,
                        const vector3& offset, uint32_t player, bool split)
{
    // The constructor has no split parameter, so the caller's choice is set on the finished order.
    SendBuilt(WithSplit(std::make_unique<MoveToEntOrder>(player, squadrons, target, origin, offset), split));
}

void sendHaltOrder(const SquadronList& squadrons, uint32_t player, bool split) { Send<HaltOrder>(player, squadrons, split); }

void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& point, const std::vector<vector3>& points,
                           uint32_t startIndex, bool first, uint32_t player, bool second, bool split)
{
    Send<MoveWaypointOrder>(player, squadrons, point, points, startIndex, first, second, split);
}

void sendMoveWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& points, const EntID& object,
                           uint32_t player, bool split)
{
    // Despite the shared function name this sends another order type than the overload above, with
    // an object and no start index.
    SendBuilt(WithSplit(std::make_unique<MoveTempWaypointOrder>(player, squadrons, points, object), split));
}

void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, bool offMap,
                         uint32_t player, bool split)
{
    Send<HyperspaceOrder>(player, squadrons, destination, origin, offMap, split);
}

// ----- squadrons and targets -----

void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool force, uint32_t player, bool split)
{
    // The count is taken after filtering: three targets with one alive send an order for that one,
    // three dead ones send nothing.
    const Selection live = LiveOnly(targets);
    if (live.count() != 0)
        SendBuilt(WithSplit(std::make_unique<AttackOrder>(player, squadrons, live, force), split));
}

void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    // Unlike attack, guard and repair, an empty live list is still sent here.
    SendBuilt(WithSplit(std::make_unique<ResourceOrder>(player, squadrons, LiveOnly(targets)), split));
}

void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    const Selection live = LiveOnly(targets);
    if (live.count() != 0)
        SendBuilt(WithSplit(std::make_unique<GuardOrder>(player, squadrons, live), split));
}

void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    const Selection live = LiveOnly(targets);
    if (live.count() != 0)
        SendBuilt(WithSplit(std::make_unique<RepairOrder>(player, squadrons, live), split));
}

void sendDockOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    SendBuilt(WithSplit(std::make_unique<DockOrder>(player, squadrons, target), split));
}

void sendParadeOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    SendBuilt(WithSplit(std::make_unique<ParadeOrder>(player, squadrons, target), split));
}

void sendCaptureOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    SendBuilt(WithSplit(std::make_unique<CaptureOrder>(player, squadrons, target), split));
}

void sendSalvageOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    SendBuilt(WithSplit(std::make_unique<SalvageOrder>(player, squadrons, target), split));
}

void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const EntID& partner, uint32_t player)
{
    Send<FormHyperspaceGateOrder>(player, squadrons, partner);
}

void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const EntID& gate, uint32_t player)
{
    Send<HyperspaceViaGateOrder>(player, squadrons, gate);
}

void sendLaunchOrder(const SquadronList& squadrons, const EntID& carrier, uint32_t player, bool option, bool split)
{
    // Has to come first: `SendBuilt` would also stop a replay, but only after the hold had been
    // changed below.
    if (PlayingBack())
        return;
    // A null hold also covers a missing ship, so the test below must look at the hold before it
    // reaches for the ship's squadron.
    Ship* ship = ShipOf(carrier);
    ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
    // A carrier on its way through hyperspace launches nothing.
    if (hold == nullptr || Jumping(ship->getSquadron()))
        return;
    // Done whether or not `HasProxy` holds, unlike the build and research previews.
    for (Squadron* squadron : squadrons)
        hold->NotVisibleAnymore(squadron);
    SendBuilt(WithSplit(std::make_unique<LaunchOrder>(player, squadrons, carrier, option), split));
}

// ----- squadron abilities and state -----

void sendRetireOrder(const SquadronList& squadrons, uint32_t player) { Send<RetireOrder>(player, squadrons, true); }

void sendSensorPingOrder(const SquadronList& squadrons, uint32_t player) { Send<SensorPingOrder>(player, squadrons, true); }

void sendCloakOrder(const SquadronList& squadrons, bool on, uint32_t player) { Send<CloakOrder>(player, squadrons, on); }

void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, uint32_t player)
{
    Send<DefenseFieldOrder>(player, squadrons, on);
}

void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const vector3& point)
{
    Send<SetRallyPointOrder>(player, squadrons, point);
}

void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const EntID& object)
{
    Send<SetRallyPointOrder>(player, squadrons, object);
}

void sendLayMinesOrder(const SquadronList& squadrons, const vector3& centre, const vector3& facePoint,
                       const vector3& corner, uint32_t player)
{
    Send<LayMinesOrder>(player, squadrons, centre, facePoint, corner);
}

void sendFormStrikeGroup(const SquadronList& squadrons, uint32_t formationId, uint32_t player)
{
    Send<FormStrikeGroupOrder>(player, squadrons, formationId);
}

void sendLeaveStrikeGroup(const SquadronList& squadrons, uint32_t player)
{
    Send<LeaveStrikeGroupOrder>(player, squadrons, true);
}

void sendSetTactics(const SquadronList& squadrons, uint32_t tactics, uint32_t player)
{
    // Needed before the loop, which changes the squadrons directly and would otherwise alter them
    // during a replay.
    if (PlayingBack())
        return;
    for (Squadron* squadron : squadrons)
        squadron->setTactics(static_cast<SquadronTactics>(tactics));
    SendBuilt(std::make_unique<SetTacticsOrder>(player, squadrons, tactics));
}

// ----- selections -----

void sendRetireSubSystemsOrder(const Selection& subsystems, uint32_t player)
{
    const Selection live = LiveOnly(subsystems);
    if (live.count() != 0)
        Send<RetireSubSystemsOrder>(player, live);
}

void sendOrderScuttle(const Selection& ships, uint32_t player)
{
    const Selection live = LiveOnly(ships);
    if (live.count() != 0)
        Send<ScuttleOrder>(player, live);
}

// ----- builders and carriers -----

void sendBuildOrder(const EntID& builder, uint32_t player, uint32_t shipType, const EntID& target)
{
    if (PlayingBack())
        return;
    BuildQueue* queue = QueueOf(builder);
    if (queue == nullptr)
        return;
    // The queue is asked only when previews are made; without them the order goes out with no such
    // test. The last argument tells the queue whether a live target came along.
    if (HasProxy() && !queue->addJobToBuildQueue(shipType, false, true, target.getAliveEntPtr() != nullptr))
        return;
    // `true` marks an addition, so the number is a ship type; the cancel below sends the same
    // order class with `false` and a job id in that place.
    SendBuilt(std::make_unique<BuildOrder>(player, builder, shipType, true, target));
}

void sendCancelBuildOrder(const EntID& builder, uint32_t player, uint32_t jobId)
{
    BuildQueue* queue = QueueOf(builder);
    if (PlayingBack() || queue == nullptr)
        return;
    // The result of the preview is not looked at: once a queue exists the order is sent either
    // way.
    if (HasProxy())
        queue->cancelBuildJob(jobId, true);
    SendBuilt(std::make_unique<BuildOrder>(player, builder, jobId, false, EntID()));
}

void sendMoveToTopOfBuildQueue(const EntID& builder, uint32_t player, uint32_t jobId)
{
    if (PlayingBack())
        return;
    // A missing queue skips just the preview here, whereas cancelling a job gives up altogether.
    if (HasProxy()) {
        if (BuildQueue* queue = QueueOf(builder))
            queue->moveJobToTop(jobId, true);
    }
    Send<MoveToTopOfBuildQueue>(player, builder, jobId);
}

void sendPauseQueueOrder(const EntID& builder, uint32_t player, uint32_t buildType)
{
    BuildQueue* queue = QueueOf(builder);
    if (PlayingBack() || queue == nullptr)
        return;
    // A toggle, so each call flips the display again; it must stay behind the playback test and
    // run once per order sent.
    queue->toggleUIQueuePause(buildType);
    Send<PauseQueueOrder>(player, builder, buildType);
}

void sendToggleAutoLaunchOrder(const EntID& carrier, uint32_t player) { Send<ToggleAutoLaunchOrder>(player, carrier); }

// ----- research -----

void sendResearchOrder(uint32_t researchItem, uint32_t player)
{
    Player* acting = PlayerOf(player);
    if (PlayingBack() || acting == nullptr)
        return;
    // The preview can't hold back the order, unlike the build queue's refusal.
    if (HasProxy())
        acting->getResearchManager().StartResearch(researchItem, 0.0f, true);
    Send<ResearchOrder>(player, researchItem);
}

void sendCancelResearchOrder(uint32_t researchItem, uint32_t player)
{
    if (PlayingBack())
        return;
    // An unknown player loses only the preview; the cancel order itself is still sent. Starting
    // research stops in that case.
    Player* acting = PlayerOf(player);
    if (HasProxy() && acting != nullptr)
        acting->getResearchManager().CancelResearch(researchItem, true);
    Send<CancelResearchOrder>(player, researchItem);
}

void sendMoveToTopOfResearchQueue(uint32_t player, uint32_t researchItem)
{
    if (PlayingBack())
        return;
    Player* acting = PlayerOf(player);
    if (HasProxy() && acting != nullptr)
        acting->getResearchManager().MoveResearchToTop(researchItem, true);
    Send<MoveToTopOfResearchQueue>(player, researchItem);
}

void sendPauseResearchOrder(uint32_t player)
{
    Player* acting = PlayerOf(player);
    if (PlayingBack() || acting == nullptr)
        return;
    // Runs without asking `HasProxy`, like the build queue's pause toggle.
    acting->getResearchManager().toggleUIPaused();
    Send<PauseResearchOrder>(player);
}

// ----- players and the game -----

void sendPauseUniverse(bool pause, uint32_t player)
{
    // A pause needs no universe at this point, but a resume does, as it has to read the frame
    // counter; without one the resume is dropped.
    if (pause)
        Send<PauseOrder>(player);
    else if (universe != nullptr)
        Send<UnpauseOrder>(player, universe->m_frameCount);
}

void sendAlliance(uint32_t action, uint32_t player, uint32_t otherPlayer)
{
    Send<AllianceOrder>(player, otherPlayer, action);
}

void sendAllianceTransfer(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList* squadrons)
{
    // A null list is sent as an empty one, so a transfer can carry an amount alone.
    Send<AllianceTransferOrder>(player, otherPlayer, amount, squadrons != nullptr ? *squadrons : SquadronList());
}

void sendSurrenderOrder()
{
    // Indices 0 to 5 pass. The -1 for no local player is refused here, which also guarantees that
    // `universe` is set when it is used below.
    const int32_t local = LocalIndex();
    if (local < 0 || local > 5)
        return;
    const Player* who = universe->getPlayer(local);
    if (who == nullptr || !who->isAlive())
        return;
    Send<SurrenderOrder>(static_cast<uint32_t>(local));
}

// Takes no player argument because the order reads the sender from `chat.from`.
void sendChatOrder(const GameMsg_Chat& chat) { Send<ChatOrder>(chat); }

void sendDropPlayer(uint32_t networkId)
{
    const int32_t local = LocalIndex();
    // Without a local player the order goes out under index 0 instead of being dropped.
    Send<DropPlayerOrder>(static_cast<uint32_t>(local < 0 ? 0 : local), networkId);
}
