// libFuzzer target: ExtractNetStateMsg over any bytes; what decodes encodes to bytes that decode to
// the same encoding.
#include <cstdint>
#include <sstream>
#include <string>

#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "tests/Fuzz/NetFuzzWorld.h"
#include "tests/Support/WireKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WireKit::ExactStream in(WireKit::Bytes(data, data + size));
    std::unique_ptr<NSMsg> message = ExtractNetStateMsg(in);
    if (message == nullptr)
        return 0;
    FuzzCheck(in.consumed() <= size, "no read past the end");
    const std::string first = NetFuzz::Encode(*message);
    // (Not always the bytes read: a packet length may arrive in a longer form than the writer's.)
    FuzzCheck(first.size() <= in.consumed(), "the encoding is no longer than what was read");
    std::istringstream again(first);
    std::unique_ptr<NSMsg> reread = ExtractNetStateMsg(again);
    FuzzCheck(reread != nullptr, "an encoded message decodes");
    FuzzCheck(NetFuzz::Encode(*reread) == first, "decode and encode are stable");
    message->ToString();
    return 0;
}
