// The codec's packet reader over any bytes: the first two bytes give the packet's bits (a multiple
// of 8 up to 4096) and the coefficient limit, the rest is the packet, copied into a block of exactly
// its size plus the three bytes the reader may look ahead; then both frames through the synthesis.
// A read past that block is an AddressSanitizer report; the spectra must stay finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/Shared/PC/FDAudio/fqcodec.h"
#include "src/Shared/PC/FDAudio/fquant.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// The porting layer's start-up thread calls the program's entry, which a fuzzer does not have.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const bool ready = [] {
        fqInitDequant();
        return true;
    }();
    (void)ready;
    const int bits = 8 * (1 + data[0] % 255) * (data[1] & 1 ? 2 : 1);
    const int limits[4] = {0, 128, 256, 512};
    const int limit = limits[(data[1] >> 1) & 3];
    const size_t bytes = static_cast<size_t>(bits / 8);
    std::vector<uint8_t> packet(bytes + 3, 0);
    std::memcpy(packet.data(), data + 2, std::min(bytes + 3, size - 2));
    static std::vector<uint8_t> widths(256, 0);
    std::vector<float> a(256), b(256), out(512);
    static std::vector<float> overlap(512, 0.0f);
    fqDequantBlock(packet.data(), a.data(), b.data(), widths.data(), 260, bits, limit);
    for (int k = 0; k < 256; ++k)
        FuzzCheck(std::isfinite(a[static_cast<size_t>(k)]) && std::isfinite(b[static_cast<size_t>(k)]),
                  "finite spectra");
    FuzzCheck(fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), 1, 1) == 0, "a block synthesised");
    int16_t frames[1024];
    FuzzCheck(fqWriteTBlock(out.data(), out.data(), 2, frames, 1024, nullptr, 0) == 0, "512 frames written");
    return 0;
}
