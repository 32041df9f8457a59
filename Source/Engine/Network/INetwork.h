// The one road by which player orders reach the simulation. The game-session task owns exactly one
// network for the length of a game: every order goes in through SendOrder, every tick takes its
// orders out through Execute. Player identities are the peer session's 64-bit network ids (0: no
// particular player; a target of 0 sends to all). Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/FrameOrders.h"

class INetwork {
public:
    virtual ~INetwork() = default;

    // Adds 1 to the universe's frame count, then runs that frame's orders; false when no frame may
    // run any more (nothing is run and the frame count stays).
    virtual bool Execute() = 0;
    // How many frames may run now.
    virtual int32_t GetSimLoopCount() = 0;
    // The bundle the next Execute runs for the local player, or null.
    virtual const FrameOrders* PeekNextFrameOrders() const = 0;
    // Takes ownership of the order.
    virtual void SendOrder(std::unique_ptr<Order> order, uint64_t target) = 0;
    virtual bool IsPlayerLagging(uint64_t) { return false; }
    virtual void DropPlayer(uint64_t player) = 0;
    virtual void KickPlayer(uint64_t player) = 0;
    virtual void DropPlayerOnFrame(uint64_t player, uint32_t frame) = 0;
    virtual void AddLocalChatOrder(const std::wstring& text) = 0;
    // Whether a paused multiplayer game must stop stepping.
    virtual bool HoldGameSim() const = 0;
};
