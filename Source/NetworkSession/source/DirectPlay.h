// The owner of a DirectPlay 8 peer transport, the base of the DirectPlay-style sessions and of the
// LAN enumerator. The COM factory refuses the DirectPlay classes on this platform, so the
// constructor always throws Net::ENoNetwork in the programs; nothing is left behind then (no
// thread, no transport). Only a class registered with the factory (tests) makes one.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/NetworkSession/source/NetAddress.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

class DirectPlay {
public:
    // What the transport's callbacks reach the owner through; the owner is cleared before the
    // transport is released, so late callbacks find none.
    struct Context {
        DirectPlay* owner = nullptr;
    };

    // Waits for the release of a previous transport, then creates one and initialises it with
    // the callback context (flags 5, then 1); throws Net::ENoNetwork when either fails.
    DirectPlay();
    // Hands the transport to a background thread that releases it (Net::DirectPlayDeleter).
    virtual ~DirectPlay();
    DirectPlay(const DirectPlay&) = delete;
    DirectPlay& operator=(const DirectPlay&) = delete;

    // TCP/IP, or the network simulator's TCP/IP with "-dpsim" or "-dp8sim"; decided once.
    static const GUID& GetProvider();
    // The provider's local device addresses with the port; whether there was any.
    bool GetLocalAddresses(std::vector<Address>& addresses, uint16_t port) const;
    // At exit: waits for the pending release of a transport, if any.
    static void ExitHelper();

protected:
    // An owner without a transport, for a session whose transport a test plays.
    struct NoTransport {};
    explicit DirectPlay(NoTransport) {}

    // One transport message, on the transport's threads; the result goes back to the transport.
    virtual HRESULT Callback(DWORD type, void* message) { return DPN_OK; }

    IDirectPlay8Peer* m_transport = nullptr;
    Context* m_context = nullptr;

private:
    static HRESULT WINAPI StaticCallback(PVOID context, DWORD type, PVOID message);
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

}  // namespace Net
