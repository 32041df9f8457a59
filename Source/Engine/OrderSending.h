// Order sending functions: the one door through which the interface, the computer players, the
// session, the chat line and mission scripts turn an intention into an order. Each builds one
// order from plain arguments and hands it to the running game (the session's order hook,
// GameObj::SendOrder), which passes it to the network; without a game the order is dropped. None
// changes the shared simulation: the order does that when it executes, on the frame the network
// schedules, on every peer.
//
// While a recorded game plays back, the functions send nothing and touch nothing (the recording's
// own orders are played instead); those that do not check it themselves (surrender, custom, kick,
// queued drop) reach the game, which drops them. In a live game (one with an interface proxy) a few
// functions first show the order's effect to the local interface at once (a predicted build job,
// a research started); such a prediction is not undone when the game drops the order. Every
// refusal (no ship, no queue, no player, nothing left to act on, playback) is silent.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class Selection;
class SquadronList;
class vector3;
struct GameMsg_Chat;

// ----- squadron lists -----
void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, uint32_t player,
                   bool attackMove, bool split);
// Travels as a move (type 1) with the split flag set.
void sendRotateOrder(const SquadronList& squadrons, const vector3& facePoint, const vector3& position, uint32_t player);
void sendMoveToEntOrder(const SquadronList& squadrons, const EntID& target, const vector3& offset, const vector3& origin,
                        uint32_t player, bool split);
void sendHaltOrder(const SquadronList& squadrons, uint32_t player, bool split);
void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& referencePoint, const std::vector<vector3>& points,
                           int32_t initialIndex, bool forward, uint32_t player, bool looped, bool split);
void sendMoveTempWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& points, bool attackMove,
                               bool looped, const EntID& target, uint32_t player, bool split);
// The targets still alive; nothing is sent when none is.
void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool specialAttack, uint32_t player,
                     bool split);
// The targets still alive; sent even when none is.
void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
// The targets still alive; nothing is sent when none is.
void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
// The targets as given; nothing is sent for an empty selection.
void sendCaptureOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
// The targets as given, even none.
void sendSalCapOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
void sendKamikazeOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
void sendDockOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendParadeOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendSalvageOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
// These set the split flag.
void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const EntID& target, uint32_t player);
void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const EntID& target, uint32_t player);
void sendCustomOrder(const SquadronList& squadrons, const EntID& target, uint32_t player);
void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, bool offMap,
                         uint32_t player, bool split);
void sendRetireOrder(const SquadronList& squadrons, uint32_t player);
void sendSensorPingOrder(const SquadronList& squadrons, uint32_t player);
void sendCloakOrder(const SquadronList& squadrons, bool on, uint32_t player);
void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, uint32_t player);
// A rally point, or a rally object (with the zero point).
void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const vector3& point);
void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const EntID& object);
void sendLayMinesOrder(const SquadronList& squadrons, const vector3& corner, const vector3& facePoint,
                       const vector3& extentPoint, uint32_t player);
void sendFormStrikeGroup(const SquadronList& squadrons, uint32_t formationIndex, uint32_t player);
void sendLeaveStrikeGroup(const SquadronList& squadrons, uint32_t player, int32_t leaveOption);
// Unless bit 0x10 of the word is set, each squadron's displayed tactics become word & 0xF at once.
void sendSetTactics(const SquadronList& squadrons, uint32_t tacticsWord, uint32_t player);
// Only the squadrons docked in the carrier as a whole batch, which the launch menu stops showing at
// once; nothing when the carrier is not a ship with a hold, is jumping through hyperspace, or
// holds none of them.
void sendLaunchOrder(const SquadronList& squadrons, const EntID& carrier, uint32_t player, bool launchOption, bool split);

// ----- selections -----
// The objects still alive; nothing is sent when none is.
void sendRetireSubSystemsOrder(const Selection& subsystems, uint32_t player);
void sendOrderScuttle(const Selection& ships, uint32_t player);

// ----- production -----
// In a live game the builder must be a ship with a build queue and `count` not 0; up to `count`
// jobs are added to the queue at once as the interface's prediction, and the order carries the
// number added (nothing is sent when none was). Outside a live game the order carries 0.
void sendBuildOrder(const EntID& builder, uint32_t player, uint32_t buildItem, const EntID& replaceTarget, uint32_t count);
// In a live game the builder must be a ship with a build queue, whose interface jobs change at once.
void sendCancelBuildOrder(const EntID& builder, uint32_t player, uint32_t buildItem);
void sendMoveToTopOfBuildQueue(const EntID& builder, uint32_t player, uint32_t jobIndex);
// Always: the builder must be a ship with a build queue, whose displayed pause flag of that kind
// flips at once.
void sendPauseQueueOrder(const EntID& builder, uint32_t player, uint32_t buildType);
void sendToggleAutoLaunchOrder(const EntID& carrier, uint32_t player);
// In a live game the player must exist; its displayed research changes at once.
void sendResearchOrder(uint32_t researchItem, uint32_t player);
void sendCancelResearchOrder(uint32_t researchItem, uint32_t player);
void sendMoveToTopOfResearchQueue(uint32_t player, uint32_t researchItem);
// Always: the player must exist; its displayed research-paused flag flips at once.
void sendPauseResearchOrder(uint32_t player);

// ----- the game -----
// A pause, or an unpause carrying the universe's current frame count.
void sendPauseUniverse(bool pause, uint32_t player);
void sendAlliance(uint32_t action, uint32_t player, uint32_t otherPlayer);
// Null squadrons: an empty list.
void sendAllianceTransfer(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList* squadrons);
// For the local player, when its index is 0-7 and it exists and is alive.
void sendSurrenderOrder();
// The first `count` values (at most 32), split set. Player numbers 16 and up are a mission
// script's change that does not travel: the order is applied here at once and not sent (also
// during playback); the shader values are drawing state, outside the shared simulation's digest.
void sendShaderData(const SquadronList& squadrons, uint32_t player, uint16_t channel, uint32_t count,
                    int32_t subsystemMask, const float* values);

// ----- chat and session -----
// A chat order (type 45) from the record's sender, with its addressee, kind and text.
void sendChatOrder(const GameMsg_Chat& chat);
// Asks every peer to remove the player (session id) at once: an order of type 56 from the local
// player.
void sendPlayerKickOrder(uint64_t playerID);
// Asks every peer to drop the player (session id) at the given frame: an order of type 57 from the
// local player.
void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame);
