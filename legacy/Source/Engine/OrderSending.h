// The send functions: how the interface, the computer players and the scripts give orders. Each
// builds an order for the given player (flags 0 but those named), sets its fields and hands it to
// GameObj::SendOrder; while a recorded game plays back none sends anything. A preview is the
// change the sending side makes at once, before the order travels and runs on every peer. An
// order whose preconditions fail (a builder or hold missing, no live target left, a surrender by
// an index above 5) is dropped without a word. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Network/GameMsg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

// ----- squadron moves -----
void sendMoveOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, uint32_t player,
                   bool attackMove, bool split);
void sendMoveToEntOrder(const SquadronList& squadrons, const EntID& target, const vector3& origin,
                        const vector3& offset, uint32_t player, bool split);
void sendHaltOrder(const SquadronList& squadrons, uint32_t player, bool split);
// Along a path from `startIndex` (its own id); `point` travels with it.
void sendMoveWaypointOrder(const SquadronList& squadrons, const vector3& point, const std::vector<vector3>& points,
                           uint32_t startIndex, bool first, uint32_t player, bool second, bool split);
// Along a temporary path, each squadron keeping its place in the group; the object is handed to
// each squadron's waypoint move.
void sendMoveWaypointOrder(const SquadronList& squadrons, const std::vector<vector3>& points, const EntID& object,
                           uint32_t player, bool split);
void sendHyperspaceOrder(const SquadronList& squadrons, const vector3& destination, const vector3& origin, bool offMap,
                         uint32_t player, bool split);

// ----- squadrons and targets (the targets reduced to live objects) -----
// Nothing when no target is alive.
void sendAttackOrder(const SquadronList& squadrons, const Selection& targets, bool force, uint32_t player, bool split);
void sendResourceOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
// Nothing when no target is alive.
void sendGuardOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
// Nothing when no target is alive.
void sendRepairOrder(const SquadronList& squadrons, const Selection& targets, uint32_t player, bool split);
void sendDockOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendParadeOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendCaptureOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendSalvageOrder(const SquadronList& squadrons, const EntID& target, uint32_t player, bool split);
void sendFormHyperspaceGateOrder(const SquadronList& squadrons, const EntID& partner, uint32_t player);
void sendHyperspaceViaGateOrder(const SquadronList& squadrons, const EntID& gate, uint32_t player);
// Nothing when the carrier is no ship with a hold or its squadron is jumping; else the squadrons
// leave the hold's list at once.
void sendLaunchOrder(const SquadronList& squadrons, const EntID& carrier, uint32_t player, bool option, bool split);

// ----- squadron abilities and state -----
void sendRetireOrder(const SquadronList& squadrons, uint32_t player);
void sendSensorPingOrder(const SquadronList& squadrons, uint32_t player);
void sendCloakOrder(const SquadronList& squadrons, bool on, uint32_t player);
void sendDefenseFieldOrder(const SquadronList& squadrons, bool on, uint32_t player);
void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const vector3& point);
void sendSetRallyPointOrder(const SquadronList& squadrons, uint32_t player, const EntID& object);
void sendLayMinesOrder(const SquadronList& squadrons, const vector3& centre, const vector3& facePoint,
                       const vector3& corner, uint32_t player);
void sendFormStrikeGroup(const SquadronList& squadrons, uint32_t formationId, uint32_t player);
void sendLeaveStrikeGroup(const SquadronList& squadrons, uint32_t player);
// The squadrons show the tactics at once; the order sets them again when it runs.
void sendSetTactics(const SquadronList& squadrons, uint32_t tactics, uint32_t player);

// ----- selections (reduced to live objects; nothing when none is left) -----
void sendRetireSubSystemsOrder(const Selection& subsystems, uint32_t player);
void sendOrderScuttle(const Selection& ships, uint32_t player);

// ----- builders and carriers -----
// Books the job in the builder's queue as a preview first; nothing when the builder is no ship
// with a queue or the queue refuses it.
void sendBuildOrder(const EntID& builder, uint32_t player, uint32_t shipType, const EntID& target);
void sendCancelBuildOrder(const EntID& builder, uint32_t player, uint32_t jobId);
void sendMoveToTopOfBuildQueue(const EntID& builder, uint32_t player, uint32_t jobId);
// Toggles the queue's displayed pause of the build type at once, then sends.
void sendPauseQueueOrder(const EntID& builder, uint32_t player, uint32_t buildType);
void sendToggleAutoLaunchOrder(const EntID& carrier, uint32_t player);

// ----- research -----
void sendResearchOrder(uint32_t researchItem, uint32_t player);
void sendCancelResearchOrder(uint32_t researchItem, uint32_t player);
void sendMoveToTopOfResearchQueue(uint32_t player, uint32_t researchItem);
// Toggles the player's displayed research pause at once, then sends.
void sendPauseResearchOrder(uint32_t player);

// ----- players and the game -----
// A resume carries the universe's frame counter, so that a pause given meanwhile stands.
void sendPauseUniverse(bool pause, uint32_t player);
void sendAlliance(uint32_t action, uint32_t player, uint32_t otherPlayer);
void sendAllianceTransfer(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList* squadrons);
// For the local player; nothing for an index above 5 or a player missing or dead.
void sendSurrenderOrder();
void sendChatOrder(const GameMsg_Chat& chat);
// For the local player's index.
void sendDropPlayer(uint32_t networkId);
