// libFuzzer target: ExtractNetStateMsg over any bytes; what decodes encodes to bytes that decode to
// the same encoding, and the reader takes exactly the message.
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
    NetFuzz::Check(in.consumed() <= size, "no read past the end");
    const std::string first = NetFuzz::Encode(*message);
    NetFuzz::Check(first.size() == in.consumed(), "the encoding is what was read");
    std::istringstream again(first);
    std::unique_ptr<NSMsg> reread = ExtractNetStateMsg(again);
    NetFuzz::Check(reread != nullptr, "an encoded message decodes");
    NetFuzz::Check(NetFuzz::Encode(*reread) == first, "decode and encode are stable");
    message->ToString();
    return 0;
}
