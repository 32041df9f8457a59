// libFuzzer target: FrameOrders::Extract over any bytes, with the same stability property as the
// orders: what decodes encodes to bytes that decode to the same encoding.
#include <cstdint>
#include <sstream>
#include <string>

#include "Source/Engine/FrameOrders.h"
#include "tests/Fuzz/NetFuzzWorld.h"
#include "tests/Support/WireKit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NetFuzz::MakeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WireKit::ExactStream in(WireKit::Bytes(data, data + size));
    std::unique_ptr<FrameOrders> bundle = FrameOrders::Extract(in);
    if (bundle == nullptr) {
        FuzzCheck(size < 12, "only a short input has no bundle");
        return 0;
    }
    const std::string first = NetFuzz::Encode(*bundle);
    std::istringstream again(first);
    std::unique_ptr<FrameOrders> reread = FrameOrders::Extract(again);
    FuzzCheck(reread != nullptr, "an encoded bundle decodes");
    FuzzCheck(reread->size() == bundle->size(), "every order comes back");
    FuzzCheck(NetFuzz::Encode(*reread) == first, "decode and encode are stable");
    return 0;
}
