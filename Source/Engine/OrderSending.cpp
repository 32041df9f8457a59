/*
 * Turns commands from the interface, scripts and session code into order objects and passes each
 * one to the session's send hook, which takes ownership. Apart from custom, surrender, kick and
 * queued-drop orders and shader data from player 16 up, every sender tests for playback first.
 * Depending on the order, targets are then filtered to living objects, or a local prediction is
 * made on the build queue, the research manager, the hold or the displayed tactics. Those local
 * changes come after the refusals and before the send, so a refused command leaves nothing behind.
 * Nothing is returned, so a caller cannot tell a dropped order from a sent one.
 */
#include "Source/Engine/OrderSending.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/OrderExecution.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Falls back to player 0 both before the settings are started and when the local index is
// negative, so -1 never turns into 4294967295 in the unsigned sender field.
uint32_t LocalSender()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

// The recorder's pointer is used straight away, so it has to exist before the first order is sent.
bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

bool LiveGame()
{
    // The hook is copied before it is tested and called; no hook counts as no live game.
    // Production and research senders use the answer to decide whether to predict locally, and
    // without a live game they still hand the order on.
    const auto live = SimHooks::session().liveGame;
    return live != nullptr && live();
}

// Without a running game (no hook) the order is dropped.
void Send(std::unique_ptr<Order> order)
{
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::move(order), false);
}

// A squadron order with the split flag as asked (the classes that take no split argument set it).
template <class T>
std::unique_ptr<T> WithSplit(std::unique_ptr<T> order, bool split)
{
    // Set after construction, so it overrides whatever the order's constructor left in the flag.
    // Ownership passes in and straight back out, which lets the call sit inside Send.
    order->split = split;
    return order;
}

// CleanSelection: the objects whose ids still name living objects, in order, duplicates kept.
Selection CleanSelection(const Selection& in)
{
    // For A, B, A with B dead the result is A, A. The input is left alone, so callers test the
    // returned list, not their own, for emptiness.
    Selection out;
    for (const Ent* ent : in) {
        // The id is read through the stored pointer, so the entries must still be readable
        // objects; only the question of being alive is settled by the id lookup.
        if (Ent* alive = ent->getEntID().getAliveEntPtr())
            out.push_back_no_find(alive);
    }
    return out;
}

// The type test has to precede the static_cast, which checks nothing itself: an object of another
// type would otherwise be read as a ship. An id that names nothing and one that names a non-ship
// both give null.
Ship* ShipOf(const EntID& id)
{
    Ent* ent = id.getEntPtr();
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

// The builder's queue when the builder is the player's: execution refuses another player's queue on
// every peer, so a prediction made on it would show jobs that never come.
BuildQueue* BuildQueueOf(const EntID& builder, uint32_t player) { return OrderExecution::ownedBuildQueue(builder, player); }

Player* PlayerOf(uint32_t player)
{
    // The comparison is unsigned, so a negative index cast by a caller fails it as well: -1
    // arrives as 4294967295, which is not below the player count. The universe is tested first
    // because the count is read from it.
    return universe != nullptr && player < universe->getPlayerCount() ? universe->getPlayer(static_cast<int32_t>(player))
                                                                      : nullptr;
}

}  // namespace

// ----- squadron lists -----

void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, uint32_t player,
                   bool attackMove, bool split)
{
    // This order takes the split flag in its constructor, so WithSplit is not needed. The squadron
    // list is not tested for being empty, here or in the other squadron senders except the launch.
    if (!PlayingBack())
        Send(std::make_unique<MoveOrder>(player, squadrons, destination, origin, attackMove, split));
}

void sendRotateOrder(const SquadronList& squadrons, const vector3& facePoint, const vector3& position, uint32_t player)
{
    if (!PlayingBack())
        Send(std::make_unique<RotateOrder>(player, squadrons, facePoint, position));
}

void sendMoveToEntOrder(const SquadronList& squadrons, const EntID& target, const vector3& offset, const vector3& origin,
                        uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<MoveToEntOrder>(player, squadrons, target, offset, origin), split));
}

void sendHaltOrder(const SquadronList& squadrons, uint32_t player, bool split)
{
    // The constructor and WithSplit receive the same value, so the flag ends up as the caller
    // asked either way.
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<HaltOrder>(player, squadrons, split), split));
}

void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& referencePoint, const std::vector<vector3>& points,
                           int32_t initialIndex, bool forward, uint32_t player, bool looped, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<MoveWaypointOrder>(player, squadrons, referencePoint, points, initialIndex, forward,
                                                           looped),
                       split));
}

void sendMoveTempWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& points, bool attackMove,
                               bool looped, const EntID& target, uint32_t player, bool split)
{
    // The order's constructor takes the target before the two flags, while this function takes it
    // after them. Both flags are bool, so swapping attackMove and looped would compile without
    // complaint.
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<MoveTempWaypointOrder>(player, squadrons, points, target, attackMove, looped),
                       split));
}

void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool specialAttack, uint32_t player,
                     bool split)
{
    if (PlayingBack())
        return;
    // Filtering comes before the emptiness test: three targets with one dead go out as two, while
    // a list whose targets have all died sends no order at all.
    const Selection cleaned = CleanSelection(targets);
    if (!cleaned.empty())
        Send(WithSplit(std::make_unique<AttackOrder>(player, squadrons, cleaned, specialAttack), split));
}

void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    // The targets are filtered, but an empty result is still sent, in contrast to the attack,
    // guard and repair orders.
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<ResourceOrder>(player, squadrons, CleanSelection(targets)), split));
}

void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    if (PlayingBack())
        return;
    // Same rule as for attacks: with no living object left to guard, the squadrons get no new
    // order and keep the one they have.
    const Selection cleaned = CleanSelection(targets);
    if (!cleaned.empty())
        Send(WithSplit(std::make_unique<GuardOrder>(player, squadrons, cleaned), split));
}

void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    if (PlayingBack())
        return;
    const Selection cleaned = CleanSelection(targets);
    if (!cleaned.empty())
        Send(WithSplit(std::make_unique<RepairOrder>(player, squadrons, cleaned), split));
}

void sendCaptureOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    // The caller's list is tested and sent as it stands, without the living-object filter, so the
    // emptiness test only catches a list that was empty to begin with.
    if (!PlayingBack() && !targets.empty())
        Send(WithSplit(std::make_unique<CaptureOrder>(player, squadrons, targets), split));
}

void sendSalCapOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    // Targets go out exactly as given, neither filtered nor tested for emptiness; the kamikaze
    // order does the same.
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<SalCapOrder>(player, squadrons, targets), split));
}

void sendKamikazeOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<KamikazeOrder>(player, squadrons, targets), split));
}

void sendDockOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<DockOrder>(player, squadrons, target), split));
}

void sendParadeOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<ParadeOrder>(player, squadrons, target), split));
}

void sendSalvageOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<SalvageOrder>(player, squadrons, target), split));
}

void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const EntID& target, uint32_t player)
{
    // The caller has no say over splitting here: the flag is fixed to true, as it is for the other
    // squadron orders below that offer no split parameter but pass through WithSplit.
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<FormHyperspaceGateOrder>(player, squadrons, target), true));
}

void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const EntID& target, uint32_t player)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<HyperspaceViaGateOrder>(player, squadrons, target), true));
}

// The game drops it during playback.
void sendCustomOrder(const SquadronList& squadrons, const EntID& target, uint32_t player)
{
    Send(WithSplit(std::make_unique<CustomOrder>(player, squadrons, target), true));
}

void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, bool offMap,
                         uint32_t player, bool split)
{
    if (!PlayingBack())
        Send(std::make_unique<HyperspaceOrder>(player, squadrons, destination, origin, offMap, split));
}

void sendRetireOrder(const SquadronList& squadrons, uint32_t player)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<RetireOrder>(player, squadrons, true), true));
}

void sendSensorPingOrder(const SquadronList& squadrons, uint32_t player)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<SensorPingOrder>(player, squadrons, true), true));
}

void sendCloakOrder(const SquadronList& squadrons, bool on, uint32_t player)
{
    // The wanted state travels, not a request to flip it, so sending the same value twice carries
    // the same request. The defense field order works alike.
    if (!PlayingBack())
        Send(std::make_unique<CloakOrder>(player, squadrons, on));
}

void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, uint32_t player)
{
    if (!PlayingBack())
        Send(std::make_unique<DefenseFieldOrder>(player, squadrons, on));
}

void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const vector3& point)
{
    if (!PlayingBack())
        Send(std::make_unique<SetRallyPointOrder>(player, squadrons, point));
}

void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const EntID& object)
{
    // This overload differs from the one above only in its last argument: an object's id in place
    // of a fixed point.
    if (!PlayingBack())
        Send(std::make_unique<SetRallyPointOrder>(player, squadrons, object));
}

void sendLayMinesOrder(const SquadronList& squadrons, const vector3& corner, const vector3& facePoint,
                       const vector3& extentPoint, uint32_t player)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<LayMinesOrder>(player, squadrons, corner, facePoint, extentPoint), true));
}

void sendFormStrikeGroup(const SquadronList& squadrons, uint32_t formationIndex, uint32_t player)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<FormStrikeGroupOrder>(player, squadrons, formationIndex), true));
}

void sendLeaveStrikeGroup(const SquadronList& squadrons, uint32_t player, int32_t leaveOption)
{
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<LeaveStrikeGroupOrder>(player, squadrons, leaveOption), true));
}

void sendSetTactics(const SquadronList& squadrons, uint32_t tacticsWord, uint32_t player)
{
    if (PlayingBack())
        return;
    // With bit 0x10 clear, the low four bits are shown on the squadrons at once, without waiting
    // for the order to execute. A word of 0x2 displays 2; 0x12 leaves the display as it was. The
    // whole word is sent in both cases.
    if ((tacticsWord & 0x10) == 0) {
        for (Squadron* squadron : squadrons)
            squadron->m_displayedTactics = static_cast<int32_t>(tacticsWord & 0xF);
    }
    Send(WithSplit(std::make_unique<SetTacticsOrder>(player, squadrons, tacticsWord), true));
}

void sendLaunchOrder(const SquadronList& squadrons, const EntID& carrier, uint32_t player, bool launchOption, bool split)
{
    if (PlayingBack())
        return;
    // The carrier must resolve to a ship that has a hold, since the hold is updated below before
    // the order leaves.
    const Ship* ship = ShipOf(carrier);
    ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
    if (hold == nullptr)
        return;
    // A carrier whose squadron is running a hyperspace command launches nothing. A null active
    // command makes the dynamic_cast yield null, so an idle carrier passes, as does a ship without
    // a squadron.
    const Squadron* carrierSquadron = ship->getSquadron();
    if (carrierSquadron != nullptr && dynamic_cast<HyperSpaceBaseCommand*>(carrierSquadron->getActiveCommand()) != nullptr)
        return;
    // The order carries this list and not the caller's: of five squadrons with three docked, three
    // are sent. With none docked there is no order.
    SquadronList docked(SquadronList::SL_Transient);
    for (Squadron* squadron : squadrons) {
        if (StrikeGroup::isBatchDocked(squadron))
            docked.push_back_no_find(squadron);
    }
    if (docked.empty())
        return;
    // Runs only once every refusal is behind, because it changes the local hold immediately; done
    // earlier, a launch that is then refused would already have altered it.
    for (Squadron* squadron : docked)
        hold->NotVisibleAnymore(squadron);
    Send(WithSplit(std::make_unique<LaunchOrder>(player, docked, carrier, launchOption), split));
}

// ----- selections -----

void sendRetireSubSystemsOrder(const Selection& subsystems, uint32_t player)
{
    if (PlayingBack())
        return;
    // Subsystems destroyed since they were selected are dropped, and if none is left nothing is
    // sent. Scuttling below filters its ships the same way.
    const Selection cleaned = CleanSelection(subsystems);
    if (!cleaned.empty())
        Send(std::make_unique<RetireSubSystemsOrder>(player, cleaned));
}

void sendOrderScuttle(const Selection& ships, uint32_t player)
{
    if (PlayingBack())
        return;
    const Selection cleaned = CleanSelection(ships);
    if (!cleaned.empty())
        Send(std::make_unique<ScuttleOrder>(player, cleaned));
}

// ----- production -----

void sendBuildOrder(const EntID& builder, uint32_t player, uint32_t buildItem, const EntID& replaceTarget, uint32_t count)
{
    if (PlayingBack())
        return;
    // Stays 0 outside a live game, where no prediction is made, so the order then carries 0
    // whatever count was asked for.
    uint32_t added = 0;
    if (LiveGame()) {
        BuildQueue* queue = BuildQueueOf(builder, player);
        if (queue == nullptr || count == 0)
            return;
        // Bounded before the prediction, so the local queue is never asked for more jobs than one
        // order may hold.
        const uint32_t bounded = std::min(count, static_cast<uint32_t>(OrderExecution::kMaxJobsPerOrder));
        // The number of jobs the local queue took goes into the order in place of the number
        // requested, which keeps the two in step: if five are asked for and three are taken, three
        // are sent. The last argument says whether the object to be replaced still exists.
        added = queue->predictJobs(buildItem, bounded, replaceTarget.getEntPtr() != nullptr);
        if (added == 0)
            return;
    }
    Send(std::make_unique<BuildOrder>(player, builder, buildItem, true, replaceTarget, added));
}

void sendCancelBuildOrder(const EntID& builder, uint32_t player, uint32_t buildItem)
{
    if (PlayingBack())
        return;
    if (LiveGame()) {
        BuildQueue* queue = BuildQueueOf(builder, player);
        if (queue == nullptr)
            return;
        queue->cancelBuildJob(buildItem, true);
    }
    // Cancelling shares the build order's class: false in place of true marks it, with an empty
    // replace target and a count of 1. The local queue has dropped the job by now.
    Send(std::make_unique<BuildOrder>(player, builder, buildItem, false, EntID(), 1));
}

void sendMoveToTopOfBuildQueue(const EntID& builder, uint32_t player, uint32_t jobIndex)
{
    if (PlayingBack())
        return;
    if (LiveGame()) {
        BuildQueue* queue = BuildQueueOf(builder, player);
        if (queue == nullptr)
            return;
        // The job is named by its index, so the move is made on the local queue as it stands at
        // this moment, and the same index is then sent.
        queue->moveJobToTop(jobIndex, true);
    }
    Send(std::make_unique<MoveToTopOfBuildQueue>(player, builder, jobIndex));
}

void sendPauseQueueOrder(const EntID& builder, uint32_t player, uint32_t buildType)
{
    if (PlayingBack())
        return;
    // There is no live-game test here, unlike in the other queue senders: the player's own queue
    // is needed in every case, because the pause shown in the interface is toggled on it. A second
    // call flips that display back.
    BuildQueue* queue = BuildQueueOf(builder, player);
    if (queue == nullptr)
        return;
    queue->toggleUIQueuePause(buildType);
    Send(std::make_unique<PauseQueueOrder>(player, builder, buildType));
}

void sendToggleAutoLaunchOrder(const EntID& carrier, uint32_t player)
{
    if (!PlayingBack())
        Send(std::make_unique<ToggleAutoLaunchOrder>(player, carrier));
}

void sendResearchOrder(uint32_t researchItem, uint32_t player)
{
    if (PlayingBack())
        return;
    if (LiveGame()) {
        Player* acting = PlayerOf(player);
        if (acting == nullptr)
            return;
        // Started on the local manager first so that the player sees it at once; an unknown player
        // returns above, before anything is changed or sent.
        acting->m_ResearchManager.StartResearch(researchItem, 0.0f, true);
    }
    Send(std::make_unique<ResearchOrder>(player, researchItem));
}

void sendCancelResearchOrder(uint32_t researchItem, uint32_t player)
{
    if (PlayingBack())
        return;
    if (LiveGame()) {
        Player* acting = PlayerOf(player);
        if (acting == nullptr)
            return;
        acting->m_ResearchManager.CancelResearch(researchItem, true);
    }
    Send(std::make_unique<CancelResearchOrder>(player, researchItem));
}

// The player comes first here, whereas the start and cancel functions take the research item
// first. Both are uint32_t, so a mixed-up call compiles.
void sendMoveToTopOfResearchQueue(uint32_t player, uint32_t researchItem)
{
    if (PlayingBack())
        return;
    if (LiveGame()) {
        Player* acting = PlayerOf(player);
        if (acting == nullptr)
            return;
        acting->m_ResearchManager.MoveResearchToTop(researchItem, true);
    }
    Send(std::make_unique<MoveToTopOfResearchQueue>(player, researchItem));
}

void sendPauseResearchOrder(uint32_t player)
{
    if (PlayingBack())
        return;
    // Needs an existing player even outside a live game, since the interface's pause state is
    // toggled on that player's research manager before the order goes out.
    Player* acting = PlayerOf(player);
    if (acting == nullptr)
        return;
    acting->m_ResearchManager.toggleUIPaused();
    Send(std::make_unique<PauseResearchOrder>(player));
}

// ----- the game -----

void sendPauseUniverse(bool pause, uint32_t player)
{
    if (PlayingBack())
        return;
    // Only the unpause order carries a frame: the universe's current frame count, or 0 when there
    // is no universe.
    if (pause)
        Send(std::make_unique<PauseOrder>(player));
    else
        Send(std::make_unique<UnpauseOrder>(player, universe != nullptr ? universe->m_frameCount : 0));
}

void sendAlliance(uint32_t action, uint32_t player, uint32_t otherPlayer)
{
    // The action is this function's first argument but the order's last. All three values are
    // uint32_t, so the compiler would not notice a swap.
    if (!PlayingBack())
        Send(std::make_unique<AllianceOrder>(player, otherPlayer, action));
}

void sendAllianceTransfer(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList* squadrons)
{
    if (PlayingBack())
        return;
    // A null list means that no squadrons change hands; the empty list takes its place because the
    // order's constructor is given a list in either case.
    const SquadronList none(SquadronList::SL_Transient);
    Send(std::make_unique<AllianceTransferOrder>(player, otherPlayer, amount, squadrons != nullptr ? *squadrons : none));
}

// The game drops it during playback.
void sendSurrenderOrder()
{
    // The settings must be started before their instance is asked for the local player.
    if (!GameSettings::Started())
        return;
    const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
    // Only indices 0 to 7 may surrender; this also rules out a negative index before the cast to
    // unsigned below.
    if (local < 0 || local > 7)
        return;
    const Player* player = PlayerOf(static_cast<uint32_t>(local));
    // A player who is already out of the game cannot surrender again.
    if (player == nullptr || !player->m_playerAlive)
        return;
    Send(std::make_unique<SurrenderOrder>(static_cast<uint32_t>(local)));
}

void sendShaderData(const SquadronList& squadrons, uint32_t player, uint16_t channel, uint32_t count,
                    int32_t subsystemMask, const float* values)
{
    // This branch stands ahead of the playback test, so a script's change is applied during a
    // replay too. The order is executed on the spot and freed on return, without reaching the send
    // hook.
    if (player >= 16) {
        // A mission script's change that does not travel: the scripts run inside the tick on every
        // peer, so each applies it alike; the values are drawing state, outside the digest.
        const auto order = std::make_unique<ShaderDataOrder>(player, squadrons, channel, count, subsystemMask, values);
        order->split = true;
        order->Execute();
        return;
    }
    if (!PlayingBack())
        Send(WithSplit(std::make_unique<ShaderDataOrder>(player, squadrons, channel, count, subsystemMask, values), true));
}

// ----- chat and session -----

// The kick and the queued drop reach the game, which drops them during playback.
void sendChatOrder(const GameMsg_Chat& chat)
{
    if (PlayingBack())
        return;
    // A line of exactly the maximum length passes unchanged; one character more and the last one
    // is lost.
    if (chat.text.size() <= ChatOrder::kMaxText) {
        Send(std::make_unique<ChatOrder>(chat));
        return;
    }
    // Peers do not read a longer line: what a script or a changed client typed is cut, and said so.
    dbTracefAux("Chat: a line of %zu characters is cut to its first %zu before it is sent", chat.text.size(),
                ChatOrder::kMaxText);
    // The message arrives as const, so the cut is made on a copy and the caller's text keeps its
    // full length. Everything else in the message is sent as it was.
    GameMsg_Chat cut = chat;
    cut.text.resize(ChatOrder::kMaxText);
    Send(std::make_unique<ChatOrder>(cut));
}

// Two different players are involved: the order is sent in the local player's name, while playerID
// names the one to be removed.
void sendPlayerKickOrder(uint64_t playerID) { Send(std::make_unique<PlayerKickOrder>(LocalSender(), playerID)); }

void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame)
{
    Send(std::make_unique<QueuePlayerDropOrder>(LocalSender(), playerID, frame));
}
