// libFuzzer target: ExtractOrder over any bytes. What decodes must encode to bytes that decode
// again and encode the same (the first decoding may drop what the world no longer has).
#include <cstdint>
#include <sstream>
#include <string>

#include "Source/Engine/Orders.h"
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
    std::unique_ptr<Order> order = ExtractOrder(in);
    if (order == nullptr)
        return 0;
    const std::string first = NetFuzz::Encode(*order);
    std::istringstream again(first);
    std::unique_ptr<Order> reread = ExtractOrder(again);
    FuzzCheck(reread != nullptr, "an encoded order decodes");
    FuzzCheck(NetFuzz::Encode(*reread) == first, "decode and encode are stable");
    FuzzCheck(static_cast<size_t>(again.tellg()) == first.size(), "the reader takes exactly the order");
    return 0;
}
