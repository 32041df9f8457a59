// libFuzzer target: the archive reader over any table of contents. The input is an archive from
// offset 172 on (table size, data start, table, data); the harness writes the header in front of
// it with a matching digest, so that every input reaches the structure checks and the lookups.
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
    if (size < 8 || size > (1u << 20))
        return 0;
    std::vector<uint8_t> file(ArchiveFormat::kHeaderTOCSize, 0);
    std::memcpy(file.data(), ArchiveFormat::kMagic, 8);
    ArchiveFormat::Write32(&file[ArchiveFormat::kHeaderVersion], 2);
    file.insert(file.end(), data, data + size);
    ArchiveFuzz::ExerciseArchiveBytes(std::move(file), "toc");
    return 0;
}
