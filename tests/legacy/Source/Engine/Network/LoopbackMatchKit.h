// What the legacy matches over the loopback DirectPlay kit share: a poll that runs a step until a
// condition holds or a generous deadline passes, a player's description by name, and the port a
// hosting session listens on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetDescriptions.h"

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

}  // namespace QvTest
