// A player's instruction to the shared simulation, and its byte encoding, in this edition's
// numbering.
//
// Every instruction that changes the simulation on behalf of a player travels as an order: built
// by a send function (or decoded by ExtractOrder), handed by owning pointer to GameObj::SendOrder,
// carried in a per-player, per-frame bundle (FrameOrders), encoded with Serialize, decoded on every
// peer with ExtractOrder and run once with Execute.
//
// The header is one 16-bit word, most significant byte first: type << 9 | player << 6 | flags
// (6, 3 and 6 bits; bit 15 is written as 0 and ignored on reading, so the first byte of an order is
// at most 0x7F while a bundle's is at least 0x80). Flag 0x20 asks squadron-list orders to split
// their squadrons from their strike groups; 0x10 and 0x08 carry the booleans each class lists. The
// booleans live in their own fields and are folded into `flags` just before the header is written;
// the bits no boolean of the order's type owns are kept as read. A header naming player 6 or 7 (the
// edition has six at most) does not read.
//
// Execution (OrdersExecute.cpp) changes the simulation for the player the header names and ends in
// the session's watch of executed orders (SimHooks::session().orderExecuted).
#pragma once

#include <cstdint>

#include "Source/Engine/OrderBase.h"

// The order kinds; the value is the id the header carries. 0, 6 and 42 never travel; the first
// bytes of 47 and 48 (0x5E-0x61) mark the staging-area and content-download messages that share the
// channel; 52-63 name nothing.
enum class OrderType : uint8_t {
#include "Source/Engine/OrderType_common.inl"
    AddToStrikeGroup = 43,
    TempWaypointMove = 44,
    Surrender = 45,
    Chat = 46,
    StagingMessage = 47,
    ContentMessage = 48,
    Pause = 49,
    Unpause = 50,
    DropPlayer = 51,
};

// The command kind (CommandType) the interface shows as feedback for an order of this type, 0 for
// none: move 1, attack 2, dock 4, resource 5, launch 6, waypoint move 7 (also the temporary one),
// parade 8, guard 9, capture 10, hyperspace 11 (both kinds), move to an object 12, gate forming 13,
// gate jump 14, repair 15, retire 16, despawn 17, lay mines 18, salvage 19, attack move 20.
uint32_t orderMapToPrimaryCommand(OrderType type);

// The kind's name for ids 0-49 ("" for 45, 47 and 48), "" from 50 on.
const char* orderNameGet(OrderType type);
