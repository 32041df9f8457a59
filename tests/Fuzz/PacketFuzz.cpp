// libFuzzer target: a received packet (length test, deciphering, unpadding, header and CRC) over
// any bytes; and the same bytes taken as a packet that is sent: to the wire and back unchanged.
#include <cstdint>
#include <vector>

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

const CBlowFish& Cipher()
{
    static const CBlowFish cipher = [] {
        CBlowFish made;
        uint8_t key[CBlowFish::kKeyLength];
        CBlowFish::KeyFromPlayerID(76561197960287930ull, key);
        made.Initialize(key, CBlowFish::kKeyLength);
        return made;
    }();
    return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t length = static_cast<uint32_t>(size);
    // As received: the buffer is exactly the input.
    Net::NSPacket received;
    if (Net::Session::DecodeFromWire(Cipher(), data, length, received)) {
        FuzzCheck(length % 8 == 0, "only whole blocks are deciphered");
        FuzzCheck(received.IsValid() && received.CheckCRC(), "an accepted packet is whole");
        std::vector<uint8_t> wire = received.GetBytes();
        Net::Session::EncodeForWire(Cipher(), wire);
        Net::NSPacket again;
        FuzzCheck(Net::Session::DecodeFromWire(Cipher(), wire.data(), static_cast<uint32_t>(wire.size()), again), "re-sent decodes");
        FuzzCheck(again.GetBytes() == received.GetBytes(), "decode and encode are stable");
    } else {
        FuzzCheck(!received.IsValid(), "a refused packet is empty");
    }

    // As sent: any packet of 16 bytes or more goes to the wire and comes back unchanged.
    Net::NSPacket sent(data, length);
    if (!sent.IsValid())
        return 0;
    sent.UpdateCRC();
    std::vector<uint8_t> wire = sent.GetBytes();
    Net::Session::EncodeForWire(Cipher(), wire);
    Net::NSPacket back;
    FuzzCheck(Net::Session::DecodeFromWire(Cipher(), wire.data(), static_cast<uint32_t>(wire.size()), back), "a sent packet arrives");
    FuzzCheck(back.GetBytes() == sent.GetBytes(), "padding and cipher give the packet back");
    return 0;
}
