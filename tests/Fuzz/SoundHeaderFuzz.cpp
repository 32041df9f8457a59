// The sound file headers over any bytes: iffGetPCMType, then iffReadPCMData of what it reported
// (into a block of exactly the reported size), through a callback table over the input that
// stops the run when a reader asks for bytes past the file.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/Shared/Cross/seInterface2/seIFF.h"
#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// The porting layer's start-up thread calls the program's entry, which a fuzzer does not have.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

// Only the four position calls below do real work, sharing m_pos; the rest return fixed, inert
// values. The rule they keep is 0 <= m_pos <= m_size: FileSeek refuses a target that would break
// it and FileRead checks before it advances.
class InputFile : public seInterfaceFunc {
public:
    InputFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    PatchBase* PatchCreate(const char*) override { return nullptr; }
    void PatchDestroy(PatchBase*) override {}
    void PatchSave(const PatchBase*, const char*) override {}
    SampleBase* SampleCreate(const char*) override { return nullptr; }
    void SampleDestroy(SampleBase*) override {}
    void SampleSave(const SampleBase*, const char*) override {}
    uint32_t FileOpen(const char*) override { return 1; }
    int FileClose(uint32_t) override { return 0; }
    int FileTell(uint32_t) override { return static_cast<int>(m_pos); }
    int FileSeek(uint32_t, int offset, FileSeekOrigin origin) override
    {
        const int64_t base = origin == FSO_Start ? 0 : (origin == FSO_Current ? static_cast<int64_t>(m_pos) : static_cast<int64_t>(m_size));
        // The sum is taken in 64 bits, since a position plus an extreme int offset could overflow
        // an int.
        const int64_t to = base + offset;
        // The end itself is a valid position. In a 10-byte file, offset 0 from FSO_End gives 10,
        // while offset 1 returns -1 and leaves m_pos alone.
        if (to < 0 || to > static_cast<int64_t>(m_size))
            return -1;
        m_pos = static_cast<size_t>(to);
        return 0;
    }
    int FileRead(uint32_t, void* buffer, unsigned int bytes) override
    {
        // Must come before the memcpy. The subtraction is unsigned and cannot wrap while m_pos
        // stays within m_size; a read of 0 bytes at the end passes.
        FuzzCheck(bytes <= m_size - m_pos, "a read past the file");
        std::memcpy(buffer, m_data + m_pos, bytes);
        m_pos += bytes;
        return static_cast<int>(bytes);
    }
    bool FileEOF(uint32_t) override { return m_pos >= m_size; }
    float Rand() override { return 0; }
    uint32_t RandRange(uint32_t low, uint32_t) override { return low; }
    void* MemAlloc(unsigned int) override { return nullptr; }
    void MemFree(void*) override {}
    void DbgPrint(const char*, ...) override {}
    void DbgTrace(const char*, ...) override {}
    float GetTime() override { return 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The 1 MiB limit also keeps each position within int, which FileTell and FileRead cast to.
    if (size > (1u << 20))
        return 0;
    InputFile file(data, size);
    int32_t offset = 0, bytes = 0, frames = 0, rate = 0, extra = 0, m0 = 0, m1 = 0, m2 = 0;
    short format = 0, channels = 0, bits = 0;
    const int type = iffGetPCMType(&file, 1, &offset, &format, &channels, &bytes, &frames, &bits, &rate, &extra, &m0,
                                   &m1, &m2);
    if (type <= 0)
        return 0;
    // The sign is tested before the cast, because a negative offset would turn into a huge size_t.
    // Once this holds, size - offset below cannot wrap.
    FuzzCheck(offset >= 0 && static_cast<size_t>(offset) <= size, "a data offset outside the file");
    if (type != 3 && (format == 0 || format == 1))
        FuzzCheck(bytes >= 0 && static_cast<size_t>(bytes) <= size - static_cast<size_t>(offset),
                  "an uncompressed size past the file");
    // Sizes that the check above does not cover may exceed the input; those are not read, which
    // also bounds the allocation.
    if (bytes > 0 && static_cast<size_t>(bytes) <= size) {
        // Halving drops an odd byte, so one short is added: 5 bytes give 3 shorts, room for 6.
        std::vector<short> buffer(static_cast<size_t>(bytes) / 2 + 1);
        iffReadPCMData(&file, 1, offset, format, bytes, buffer.data());
    }
    return 0;
}
