// The selection predicates: plain questions about one object, given to Selection's filter
// operations (getElements, makeElements, areAllElements and their Param forms) before an order is
// given, by the command buttons and menus to decide what they offer, and by the picker for objects
// under the mouse and in a band box. Mission scripts, commands and the computer player use the same
// functions. "Current player" is the local player (Universe::getCurrentPlayer); enemy and ally are
// judged against it with Alliance::isAllied. Unselectable means the object's local flag
// LF_NotSelectable (scripts and hyperspace set it). They read simulation state and change nothing;
// game thread only.
#pragma once

#include <cstdint>

class Ent;

// Not unselectable, a ship (a subsystem), owned by the current player.
bool selIsEntControllableShip(const Ent* ent);
bool selIsEntControllableSubSystem(const Ent* ent);
bool selIsEntAWaypoint(const Ent* ent);
// A ship or subsystem whose owner exists, is not the neutral player and is not allied.
bool selIsEntEnemy(const Ent* ent);
// A ship or subsystem whose owner exists, is not the current player and is allied.
bool selIsEntAlly(const Ent* ent);
// Not unselectable; a subsystem is judged by its ship; a waypoint is; otherwise a ship that is
// not a zombie, not in hyperspace, whose hyperspace-family and parade commands (if any) allow
// passive actions.
bool selIsEntSelectable(const Ent* ent);
// Asteroids, salvage, dust clouds and nebulae (with an amount above 0).
bool selIsEntHarvestable(const Ent* ent);
bool selIsEntAResource(const Ent* ent);
// An attack family with a non-zero numParam when the type has one; resources whose attack mode is
// regular; enemy ships and missiles; enemy subsystems of a player on a damageable or destroyable
// hardpoint.
bool selIsEntAttackable(const Ent* ent);
// As selIsEntAttackable without the enemy and owner tests; resources need any attack mode.
bool selIsEntForceAttackable(const Ent* ent);
bool selIsEntFocusable(const Ent* ent);
bool selIsLatchRepairable(const Ent* ent);
bool selIsShipMilitary(const Ent* ent);
bool selCanJoinStrikeGroup(const Ent* ent);
bool selCanLeaveStrikeGroup(const Ent* ent);
bool selIsInStrikeGroup(const Ent* ent);
bool selIsSingleBatch(const Ent* ent);
bool selIsEntLatched(const Ent* ent);
// Not unselectable, a subsystem of the current player on a destroyable hardpoint whose ship may
// retire now or whose ship type retires subsystems.
bool selIsRetireableSubSystem(const Ent* ent);
bool selIsEntSelected(const Ent* ent);
bool selIsEntDamaged(const Ent* ent);
bool selIsEntGuardable(const Ent* ent);
// The capture manager (a subsystem's ship's) must exist and be activated; then an enemy, a neutral
// player's object, or a manager activated for any owner (state 2).
bool selIsEntCapturable(const Ent* ent);
bool selIsEntSalvageable(const Ent* ent);
bool selIsEntSalvageCapturable(const Ent* ent);
bool selCanEntScuttle(const Ent* ent);
bool selShipCanDock(const Ent* ent);
// A ship with a cloak (defense-field) manager, able to use it, that can turn it on or off now. The
// legacy interface's toggles ask these; the current one decides in its command code.
bool selCanCloakOrDeCloak(const Ent* ent);
bool selCanUseDefenseField(const Ent* ent);
bool selIsEntReadyHyperspaceGate(const Ent* ent);
bool selIsEntSingleHyperspaceGate(const Ent* ent);
// `type` points to an int32_t EntType.
bool selIsEntType(const Ent* ent, void* type);
// Not unselectable, a ship currently able to use the ability `ability` points to (int32_t); a
// ship held by a salvage-capture latch is able only to dock.
bool selShipIsCurrentlyAble(const Ent* ent, void* ability);
// Able in both abilities of the int32_t pair `abilities` points to (held ships: both must be 9).
bool selShipIsCurrentlyAbleExt(const Ent* ent, void* abilities);
// The type's attack family index equals the int32_t `family` points to.
bool selIsAttackFamily(const Ent* ent, void* family);
