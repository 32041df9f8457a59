// The selection predicates the interface's command handlers filter with (Selection::getElements,
// makeElements and their Param forms). Least forms: the interface issue completes them with the
// full tests of each ability (states that disable an ability, docking rules, capture rules).
#pragma once

#include <cstdint>

class Ent;

// A ship currently able to use the ability; `param` points to the AbilityType as int32_t.
// stand-in: qv_commandui
bool selShipIsCurrentlyAble(const Ent* ent, void* param);
// Able for both abilities of the int32_t pair `param` points to.
// stand-in: qv_commandui
bool selShipIsCurrentlyAbleExt(const Ent* ent, void* param);
// A living object with a mesh that is not the local player's.
// stand-in: qv_commandui
bool selIsEntAttackable(const Ent* ent);
// A living ship of another player.
// stand-in: qv_commandui
bool selIsEntCapturable(const Ent* ent);
// stand-in: qv_commandui
bool selIsEntSalvageCapturable(const Ent* ent);
// A ship able to dock.
// stand-in: qv_commandui
bool selShipCanDock(const Ent* ent);
// A living ship of the local player.
// stand-in: qv_commandui
bool selIsEntControllableShip(const Ent* ent);
// A ship able to scuttle.
// stand-in: qv_commandui
bool selCanEntScuttle(const Ent* ent);
// A living subsystem of the local player.
// stand-in: qv_commandui
bool selIsRetireableSubSystem(const Ent* ent);
// An object not marked unselectable.
// stand-in: qv_commandui
bool selIsEntSelectable(const Ent* ent);
