// A player's instruction to the shared simulation, and its byte encoding.
//
// Every instruction that changes the simulation on behalf of a player travels as an order, so
// that every peer of a lock-step game applies the same instructions on the same frame. An order is
// built by a send function (or decoded by ExtractOrder), handed by owning pointer to
// GameObj::SendOrder, carried in a per-player, per-frame bundle (FrameOrders), encoded with
// Serialize, decoded on every peer with ExtractOrder and run once with Execute.
//
// The header is one 16-bit word, most significant byte first: type << 9 | player << 6 | flags
// (6, 3 and 6 bits; bit 15 is always 0, which tells an order from a bundle, whose first byte has
// its top bit set). The fields that follow are those of each class (Orders.h).
//
// Execution (OrdersExecute.cpp, OrderExecution.h): an executed order changes the simulation for
// the player its header names, touching only what that player owns, and then calls one hook
// (SimHooks::session().orderExecuted), which tests and tools install to watch what ran. What an order asks of a
// subsystem not built yet reaches that subsystem's stand-in.
#pragma once

#include <cstdint>

#include "Source/Engine/OrderBase.h"

// The order kinds; the value is the id the header carries. 46, 47 and 55 have no order (46 and 47
// would begin with the bytes 0x5C-0x5F of the staging and content messages that share the
// channel); 0, 6 and 42 are kinds no stream carries.
enum class OrderType : uint8_t {
#include "Source/Engine/OrderType_common.inl"
    TempWaypointMove = 43,
    Surrender = 44,
    Chat = 45,
    Pause = 48,
    Unpause = 49,
    DropPlayer = 50,
    SalCap = 51,
    PauseBuildJob = 52,
    Custom = 53,
    ShaderData = 54,
    PlayerKick = 56,
    QueuePlayerDrop = 57,
    P2PNetStateMsg = 58,
};

// The command kind (CommandType) an order of this type installs first, 0 for none: attack 2,
// dock 4, resource 5, guard 9, repair 15.
uint32_t orderMapToPrimaryCommand(OrderType type);

// The kind's name for ids 0-53 ("" for 44, 46, 47, 49 and 50), "" above 53.
const char* orderNameGet(OrderType type);
