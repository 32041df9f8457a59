// A DirectPlay 8 peer for tests, over UDP on 127.0.0.1: while a LoopbackDirectPlay::Registration
// lives, CoCreateInstance makes this kit's IDirectPlay8Peer and IDirectPlay8Address for the
// DirectPlay classes (the programs register nothing, so theirs stay refused).
//
// What it carries: hosting (on the port of the first device address, or any), connecting (the
// connect data reaches the host's indicate-connect message; its result admits or refuses the
// joiner, who gets the reply data with the connect-complete message), players created and
// destroyed, the host's DestroyPeer, host migration to the lowest remaining id when the host
// leaves, peer information and application descriptions, sends to one player or all, LAN
// enumeration answered from the host's enumeration-query handling, and the send-queue and
// connection figures. Sends on the loopback device arrive whole and, but for non-sequential ones,
// in order: a non-sequential send may be held back behind the next datagram (a seeded draw), so
// such sends reorder. Every send between joined peers is guaranteed: numbered, acknowledged and
// sent again until it is (a datagram lost to a full receive buffer is not the sender's loss); a
// peer that acknowledges nothing for six seconds is gone, as if it had left, and a peer nobody
// has sent to for a while is sent a keep-alive so that its going is noticed. A closing peer
// waits up to a second for its farewell to be acknowledged. Priorities are counted in the
// connection figures; nothing queues, so the send queues are always empty. Processes share
// nothing but the datagrams: a host in one process is joined from another by its port.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace LoopbackDirectPlay {

// The largest connect data and enumeration query or response payload the kit carries; larger
// ones are refused (DPNERR_INVALIDPARAM, DPNERR_ENUMQUERYTOOLARGE, or the response not sent).
constexpr DWORD kMaxConnectData = 4096;
constexpr DWORD kMaxEnumPayload = 983;

class Registration {
public:
    // The seed of the non-sequential sends' hold-back draws.
    explicit Registration(uint32_t reorderSeed = 1);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    bool Registered() const { return m_peerCookie != 0 && m_addressCookie != 0; }

private:
    DWORD m_peerCookie = 0;
    DWORD m_addressCookie = 0;
};

// The port a hosting kit peer listens on, 0 for another object; for tests that start joiners
// in other processes.
uint16_t HostPort(IDirectPlay8Peer* peer);
// A kit host in another process, listening on `port`: from now on enumerations without a host
// address (a LAN's broadcast) ask it too, as they ask this process's hosts; the forget undoes
// every such port.
void AddHostOfAnotherProcess(uint16_t port);
void ForgetHostsOfOtherProcesses();
// The datagrams kit peers of this process have sent, and how many non-sequential ones were held
// back behind a later one.
uint32_t DatagramsSent();
uint32_t DatagramsHeldBack();
// The enumeration responses kit hosts of this process have sent.
uint32_t EnumResponsesSent();
// The enumeration queries kit peers of this process have received.
uint32_t EnumQueriesReceived();
// While set, a peer-information request whose buffer is too small for the name gets as much of
// the name as fits, unterminated, and success: a transport that misbehaves so.
void CutNamesAtBuffer(bool cut);
// While set (0: never), each datagram kit peers of this process send is lost with a chance of
// one in `oneIn` (a draw seeded by it), as a full receive buffer on a loaded machine loses them;
// guaranteed sends arrive all the same.
void LoseOneIn(uint32_t oneIn);
uint32_t DatagramsLost();
// The guaranteed datagrams kit peers of this process have sent (or hold back to reorder) that are
// not acknowledged yet (a link given up forgets its own): 0 once everything sent has arrived.
uint32_t Unacknowledged();
// The kit peer of this process whose local player that is acts from now on as if its process
// had been killed: it sends and reads nothing (its socket stays bound); false when no such peer
// of this process is joined. The others notice it gone once their guaranteed sends to it stay
// unacknowledged. ThawAll ends every freeze.
bool Freeze(uint32_t localPlayer);
void ThawAll();

}  // namespace LoopbackDirectPlay
