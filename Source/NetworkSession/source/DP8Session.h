// The DirectPlay-style LAN session and LAN enumeration. They need a DirectPlay 8 peer transport,
// which this platform does not have: the COM factory refuses the class, so creating the transport
// (Net::DirectPlay) always fails with Net::ENoNetwork, and with it every DP8Session and every
// SessionEnumerator. Nothing is left behind: no thread, no session, no transport. The lobby
// screens show the exception's message; Steam sessions are unaffected.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/MTAutoHandle.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

// The owner of a DirectPlay peer transport.
class DirectPlay {
public:
    // What the transport's callbacks reach the owner through.
    struct Context {
        DirectPlay* owner = nullptr;
    };

    // Waits for the release of a previous transport, then creates one; throws Net::ENoNetwork
    // when it cannot (always, here).
    DirectPlay();
    // Hands the transport to a background thread that releases it (Net::DirectPlayDeleter).
    virtual ~DirectPlay();
    DirectPlay(const DirectPlay&) = delete;
    DirectPlay& operator=(const DirectPlay&) = delete;

    // TCP/IP, or the network simulator's TCP/IP with "-dpsim" or "-dp8sim"; decided once.
    static const GUID& GetProvider();
    // The transport's device addresses for a port.
    void GetLocalAddresses(std::vector<Address>& addresses, uint16_t port) const;
    // At exit: waits for the pending release of a transport, if any.
    static void ExitHelper();

protected:
    IDirectPlay8Peer* m_transport = nullptr;
    Context* m_context = nullptr;
};

// Releases a transport on its own thread: clears the owner, yields, cancels every operation,
// closes and releases the transport.
class DirectPlayDeleter {
public:
    DirectPlayDeleter(IDirectPlay8Peer* transport, DirectPlay::Context* context) : m_transport(transport), m_context(context) {}
    void operator()();

private:
    IDirectPlay8Peer* m_transport;
    DirectPlay::Context* m_context;
};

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

// The LAN host enumeration.
class SessionEnumerator : public DirectPlay {
public:
    SessionEnumerator(const GUID& application, const Address* host);

    template <class OutputIterator>
    void GetSessionList(OutputIterator out) const
    {
        CSLock lock(m_lock);
        for (const DP8SessionInfo& session : m_sessions)
            *out++ = session;
    }

private:
    DPNHANDLE m_enumeration = 0;
    mutable Plat::CriticalSection m_lock;
    std::vector<DP8SessionInfo> m_sessions;
};

}  // namespace Net
