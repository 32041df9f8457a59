// libFuzzer target: the legacy FrameOrders::Extract over any bytes, over a legacy world made once
// (squadrons of four with ids from 1, rocks), so that lists and selections resolve to something.
// What decodes encodes to bytes that decode to the same encoding; then the bundle runs.
#include <cstdint>
#include <sstream>
#include <string>

#include "Source/Engine/FrameOrders.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "tests/Support/WireKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

std::string Encode(const FrameOrders& bundle)
{
    std::ostringstream out;
    bundle.Serialize(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dbSilentErrors(true);
    static SimKit::World* world = new SimKit::World(2);
    (void)world;
    SimKit::spawnMixedScene(40, 2000.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WireKit::ExactStream in(WireKit::Bytes(data, data + size));
    std::unique_ptr<FrameOrders> bundle = FrameOrders::Extract(in);
    if (bundle == nullptr) {
        FuzzCheck(size < 2, "only an input shorter than the check word has no bundle");
        return 0;
    }
    const std::string first = Encode(*bundle);
    std::istringstream again(first);
    std::unique_ptr<FrameOrders> reread = FrameOrders::Extract(again);
    FuzzCheck(reread != nullptr, "an encoded bundle decodes");
    FuzzCheck(reread->size() == bundle->size(), "every order comes back");
    FuzzCheck(Encode(*reread) == first, "decode and encode are stable");
    bundle->Execute();
    return 0;
}
