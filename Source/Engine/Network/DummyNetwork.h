// The networks of games without peers: DummyNetwork for local games, PlaybackNetwork for watching a
// recording. Orders sent during one pass are gathered in one pending bundle and run, in the order
// they were sent, by the next Execute.
#pragma once

#include "Source/Engine/Network/INetwork.h"

class Recorder;

class DummyNetwork : public INetwork {
public:
    DummyNetwork();

    bool Execute() override;
    int32_t GetSimLoopCount() override { return 1; }
    // The bundle being filled: orders sent after the peek still run in the next Execute.
    const FrameOrders* PeekNextFrameOrders() const override { return m_pending.get(); }
    void SendOrder(std::unique_ptr<Order> order, uint64_t target) override;
    void DropPlayer(uint64_t) override {}
    void KickPlayer(uint64_t) override {}
    void DropPlayerOnFrame(uint64_t, uint32_t) override {}
    void AddLocalChatOrder(const std::wstring&) override {}
    bool HoldGameSim() const override { return false; }

protected:
    // Advances the frame count and runs the pending bundle, which a fresh one replaces first (an
    // order sent while the bundle runs goes to the next frame).
    void RunPendingFrame();

    // The recorder when it was recording at construction, else null.
    Recorder* m_recorder;
    std::unique_ptr<FrameOrders> m_pending;
};

class PlaybackNetwork : public DummyNetwork {
public:
    // The recorder replays the current frame's orders into the pending bundle first; at the end of
    // the recording (or when it cannot be played) nothing runs and the result is false.
    bool Execute() override;
};
