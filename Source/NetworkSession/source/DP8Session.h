// The DirectPlay-style LAN session and LAN enumeration. They need a DirectPlay 8 peer transport,
// which this platform does not have: the COM factory refuses the class, so creating the transport
// (Net::DirectPlay) always fails with Net::ENoNetwork, and with it every DP8Session and every
// SessionEnumerator. Nothing is left behind: no thread, no session, no transport. The lobby
// screens show the exception's message; Steam sessions are unaffected.
#pragma once

#include <cstdint>

#include "Source/NetworkSession/source/DirectPlay.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SessionEnumerator.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

class DP8Session : public Session, public DirectPlay {
public:
    // Joins the session at the host's address.
    DP8Session(const GUID& application, const Authentication& authentication, const Address* host, const wchar_t* password,
               const DP8PlayerDescription& player);
    // Hosts a session on a port.
    DP8Session(const Authentication& authentication, const DP8SessionDescription& description, const DP8PlayerDescription& player,
               uint16_t port);
    ~DP8Session() override = default;

    uint64_t GetLocalPlayerID() const override { return m_localId; }
    uint64_t GetHostID() const override { return m_hostId; }
    Address GetHostAddress() const override { return Address(); }
    int32_t GetConnectResult() const override { return m_connectResult; }

private:
    HANDLE m_stopMutex = nullptr;
    HANDLE m_extenderThread = nullptr;
    uint32_t m_localId = 0;
    uint32_t m_hostId = 0;
    DPNHANDLE m_connectHandle = 0;
    int32_t m_connectResult = 0;
};

}  // namespace Net
