// libFuzzer target: the legacy edition's archive reader (plain archives, no key block) over any
// file. The input is the whole archive; when its header names a table of contents that the file
// holds, the harness writes the matching digest into the header, so that inputs reach the
// structure checks and the lookups past the digest.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/ArchiveFuzz.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        dbSilentErrors(true);
        return true;
    }();
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    std::vector<uint8_t> file(data, data + size);
    ArchiveFuzz::ExerciseArchiveBytes(std::move(file), "legacy");
    return 0;
}
