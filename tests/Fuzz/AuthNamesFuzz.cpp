// libFuzzer target: the packed-name split of EAuthenticationFailed over any bytes; the names packed
// again split into the same names.
#include <cstdint>
#include <vector>

#include "Source/NetworkSession/source/NetException.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::wstring> names = Net::SplitPackedNames(data, static_cast<uint32_t>(size));
    std::vector<wchar_t> packed;
    for (const std::wstring& name : names)
        Net::AppendPackedName(packed, name);
    const std::vector<std::wstring> again =
        Net::SplitPackedNames(packed.data(), static_cast<uint32_t>(packed.size() * sizeof(wchar_t)));
    FuzzCheck(again == names, "split, pack and split again give the same names");
    return 0;
}
