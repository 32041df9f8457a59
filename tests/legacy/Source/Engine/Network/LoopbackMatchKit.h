// What the legacy matches over the loopback DirectPlay kit share: a poll that runs a step until a
// condition holds or a generous deadline passes, a player's description by name, the port a
// hosting session listens on, a joiner's connection and the staging area run as a set-up screen
// nobody looks at.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Source/Engine/Network/StagingArea.h"

#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

namespace QvTest {

inline bool PollUntil(const std::function<bool()>& condition, const std::function<void()>& step,
                      std::chrono::seconds deadline = std::chrono::seconds(90))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
        std::this_thread::yield();
    }
    return true;
}

inline Net::PlayerDescription Named(const std::wstring& name)
{
    Net::PlayerDescription player;
    player.name = name;
    return player;
}

inline uint16_t HostPort(const Net::Address& address)
{
    DWORD port = 0;
    DWORD size = sizeof port;
    DWORD type = 0;
    if (address.GetRaw() == nullptr || FAILED(address.GetRaw()->GetComponentByName(DPNA_KEY_PORT, &port, &size, &type)))
        return 0;
    return static_cast<uint16_t>(port);
}

// A session joined to the host on that port of this machine, or null when it was not admitted.
inline Net::Session* JoinLoopbackHost(const GUID& application, uint16_t port)
{
    std::unique_ptr<Net::Address> host = Net::Address::Create(L"127.0.0.1", port);
    auto* session = new Net::Session(application, Net::Authentication(), host.get(), nullptr, Named(L"Joiner"));
    if (!PollUntil([&] { return session->GetConnectResult() != 1; }, [] {}) || session->GetConnectResult() != 0) {
        delete session;
        return nullptr;
    }
    return session;
}

// Staging as a set-up screen nobody looks at: a joiner says it is ready once it holds its slot,
// as its player would (`beforeReady` runs just before); the host starts once `players` - 1
// joiners are ready, and a joiner waits for the start. The staging clock runs as the wall clock
// does: heartbeats go ten a second, as in a game, not one every few spins of the poll.
inline bool StageUntilStarted(StagingArea& staging, Net::Session& session, uint32_t players,
                              const std::function<void()>& beforeReady = [] {})
{
    bool ready = false;
    auto last = std::chrono::steady_clock::now();
    const auto update = [&] {
        const auto now = std::chrono::steady_clock::now();
        staging.Update(std::chrono::duration<float>(now - last).count());
        last = now;
        for (uint32_t i = 0; i < StagingArea::kSlots && !ready && !session.IsHost(); ++i) {
            StagingArea::PlayerSettings mine = staging.slot(i);
            if (mine.playerId == session.GetLocalPlayerID()) {
                beforeReady();
                mine.ready = true;
                staging.UpdatePlayerSettings(mine);
                ready = true;
            }
        }
    };
    if (!session.IsHost())
        return PollUntil([&] { return staging.started(); }, update);
    const auto joinersReady = [&] {
        for (uint32_t i = 1; i < players; ++i) {
            if (staging.slot(i).playerId == 0 || !staging.slot(i).ready)
                return false;
        }
        return true;
    };
    if (!PollUntil(joinersReady, update))
        return false;
    staging.StartGame();
    return true;
}

}  // namespace QvTest
