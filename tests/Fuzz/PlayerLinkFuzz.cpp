// libFuzzer target: a player link fed any packets, as the session's receive pass hands them on
// (deciphered and unpadded), with its updates between them. Input: records of a length byte, a
// clock step byte and that many packet bytes. Properties: the windows never exceed their 64 slots,
// and what the link delivers comes out in sequence order, each number once.
#include <cstdint>
#include <vector>

#include "Source/NetworkSession/source/PlayerLink.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "tests/Support/ScriptedSession.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestNet::ManualClock clock(1000);
    TestNet::ScriptedSession<Net::Session> session;
    session.SetRoles(1, 1);
    session.SetPlayers({{1, L""}, {2, L""}});
    auto link = session.LockPlayerLink(2);
    int32_t nextDelivered = -1;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at];
        clock.Advance(data[at + 1]);
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        if (link->OnReceive(data + at, static_cast<uint32_t>(take))) {
            Net::InSeqPacketBuffer& in = link->GetSeqInBuffer();
            while (in.IsPacketAvailable()) {
                const int32_t seq = in.GetPacket()->packet.GetHeader().sequence;
                FuzzCheck(nextDelivered < 0 || seq == ((nextDelivered + 1) & 0xFF), "delivered in sequence order");
                nextDelivered = seq;
                in.DequeuePacket();
            }
        }
        at += take;
        link->Update();
        FuzzCheck(link->GetSeqInBuffer().GetWindowSize() <= Net::SeqPacketBuffer::kSlots, "receive window within 64");
        FuzzCheck(link->GetSeqOutBuffer().GetWindowSize() <= Net::SeqPacketBuffer::kSlots, "send window within 64");
        session.wire.clear();
    }
    return 0;
}
