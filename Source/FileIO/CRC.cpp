#include "Source/FileIO/CRC.h"

#include <zlib.h>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// zlib's crc32 has the same name and a C signature of its own; picked by its type.
uint32_t ZlibCrc32(uint32_t crc, const unsigned char* data, unsigned int len)
{
    uLong (*const zlibCrc32)(uLong, const Bytef*, uInt) = ::crc32;
    return static_cast<uint32_t>(zlibCrc32(crc, data, len));
}

#if defined(__x86_64__)

// Long runs (a state checksum takes megabytes) are folded 64 bytes at a time with carry-less
// multiplication, several times faster than a table, down to 16 bytes whose CRC the table gives.
//
// The bytes are the polynomial's coefficients from the highest down, each byte's low bit first: a
// 16-byte block read little-endian holds the coefficients of x^127 (bit 0) to x^0 (bit 127), its
// low half those of x^127..x^64. Moving a block D bits further on multiplies it by x^D modulo the
// generator G: low * (x^(64+D) mod G) + high * (x^D mod G), at most 95 bits, added to the block
// found there. The CRC of the bytes is unchanged by it, for it changes the message by a multiple
// of G. A carry-less product of two such 64-bit halves comes out one degree lower than the
// 128-bit layout wants, so each constant is taken one degree lower: x^(63+D) and x^(D-1).

// x^n mod G (G = x^32 + 0x04C11DB7), in the same reversed layout as a 64-bit half: the
// coefficient of x^d in bit 63 - d.
constexpr uint64_t FoldConstant(uint32_t n)
{
    uint32_t r = 1;
    for (uint32_t i = 0; i < n; ++i)
        r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
    uint64_t reversed = 0;
    for (uint32_t d = 0; d < 32; ++d) {
        if ((r >> d & 1u) != 0)
            reversed |= uint64_t{1} << (63 - d);
    }
    return reversed;
}

constexpr uint64_t kFold128Low = FoldConstant(128 + 63);
constexpr uint64_t kFold128High = FoldConstant(128 - 1);
constexpr uint64_t kFold512Low = FoldConstant(512 + 63);
constexpr uint64_t kFold512High = FoldConstant(512 - 1);
constexpr uint64_t kFold2048Low = FoldConstant(2048 + 63);
constexpr uint64_t kFold2048High = FoldConstant(2048 - 1);

[[gnu::always_inline]] __attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i block, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00), _mm_clmulepi64_si128(block, constants, 0x11));
}

// One 64-byte step of the four registers: each moved 512 bits on and added to the block there.
[[gnu::always_inline]] __attribute__((target("pclmul,sse2"))) inline void FoldStep(__m128i (&x)[4], __m128i by512,
                                                                                const unsigned char* at)
{
    const auto load = [](const unsigned char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); };
    x[0] = _mm_xor_si128(Fold(x[0], by512), load(at));
    x[1] = _mm_xor_si128(Fold(x[1], by512), load(at + 16));
    x[2] = _mm_xor_si128(Fold(x[2], by512), load(at + 32));
    x[3] = _mm_xor_si128(Fold(x[3], by512), load(at + 48));
}

// The four 16-byte registers that stand for everything before `data`, folded into one, the
// 16-byte blocks left folded on, and the rest taken by the table.
[[gnu::always_inline]] __attribute__((target("pclmul,sse2"))) inline uint32_t FoldTail(const __m128i (&x)[4], __m128i by128,
                                                                                    const unsigned char* data, size_t len)
{
    __m128i folded = _mm_xor_si128(Fold(x[0], by128), x[1]);
    folded = _mm_xor_si128(Fold(folded, by128), x[2]);
    folded = _mm_xor_si128(Fold(folded, by128), x[3]);
    while (len >= 16) {
        folded = _mm_xor_si128(Fold(folded, by128), _mm_loadu_si128(reinterpret_cast<const __m128i*>(data)));
        data += 16;
        len -= 16;
    }
    // The 16 bytes left stand for all before them, with the register at zero (a running value of
    // all ones); the rest follows on.
    alignas(16) unsigned char last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), folded);
    const uint32_t value = ZlibCrc32(0xFFFFFFFFu, last, 16);
    return ZlibCrc32(value, data, static_cast<unsigned int>(len));
}

// The fold, made twice below: with the SSE instructions and with their three-operand AVX forms,
// which need no copies of the registers they fold (a third fewer instructions).
[[gnu::always_inline]] __attribute__((target("pclmul,sse2"))) inline uint32_t FoldBody(uint32_t crc, const unsigned char* data,
                                                                                    size_t len)
{
    const auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const __m128i by512 = _mm_set_epi64x(static_cast<long long>(kFold512High), static_cast<long long>(kFold512Low));
    const __m128i by128 = _mm_set_epi64x(static_cast<long long>(kFold128High), static_cast<long long>(kFold128Low));
    // The running value enters as the register's start: added to the first four bytes.
    __m128i x[4] = {_mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(~crc))), load(data + 16),
                    load(data + 32), load(data + 48)};
    data += 64;
    len -= 64;
    // Four steps a turn: the loop's own count and test come once for 256 bytes, not for each 64.
    while (len >= 256) {
        FoldStep(x, by512, data);
        FoldStep(x, by512, data + 64);
        FoldStep(x, by512, data + 128);
        FoldStep(x, by512, data + 192);
        data += 256;
        len -= 256;
    }
    while (len >= 64) {
        FoldStep(x, by512, data);
        data += 64;
        len -= 64;
    }
    return FoldTail(x, by128, data, len);
}

__attribute__((target("pclmul,sse2"))) uint32_t FoldedCrc32(uint32_t crc, const unsigned char* data, size_t len)
{
    return FoldBody(crc, data, len);
}

__attribute__((target("pclmul,avx"))) uint32_t FoldedCrc32Avx(uint32_t crc, const unsigned char* data, size_t len)
{
    return FoldBody(crc, data, len);
}

// The same fold four times as wide, where the processor multiplies in 512-bit registers: four of
// them hold 256 bytes, each of their 16-byte lanes moved 2048 bits on a step; then the four are
// folded into one, and its lanes into the 16-byte registers of the narrow fold's end.
[[gnu::always_inline]] __attribute__((target("pclmul,avx512f,vpclmulqdq"))) inline __m512i FoldWide(
    __m512i block, __m512i constants, __m512i onto)
{
    // The two products and the block they land on added in one instruction.
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(block, constants, 0x00),
                                     _mm512_clmulepi64_epi128(block, constants, 0x11), onto, 0x96);
}

[[gnu::always_inline]] __attribute__((target("pclmul,avx512f,vpclmulqdq"))) inline __m512i LoadWide(
    const unsigned char* at)
{
    return _mm512_loadu_si512(at);
}

// A fold's two constants in every lane.
[[gnu::always_inline]] __attribute__((target("pclmul,avx512f,vpclmulqdq"))) inline __m512i InEveryLane(
    uint64_t low, uint64_t high)
{
    const auto l = static_cast<long long>(low);
    const auto h = static_cast<long long>(high);
    return _mm512_set_epi64(h, l, h, l, h, l, h, l);
}

__attribute__((target("pclmul,avx512f,vpclmulqdq"))) uint32_t FoldedCrc32Wide(uint32_t crc, const unsigned char* data,
                                                                                size_t len)
{
    const __m512i by2048 = InEveryLane(kFold2048Low, kFold2048High);
    const __m512i by512 = InEveryLane(kFold512Low, kFold512High);
    __m512i x[4] = {_mm512_xor_si512(LoadWide(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(~crc)))),
                    LoadWide(data + 64), LoadWide(data + 128), LoadWide(data + 192)};
    data += 256;
    len -= 256;
    while (len >= 256) {
        x[0] = FoldWide(x[0], by2048, LoadWide(data));
        x[1] = FoldWide(x[1], by2048, LoadWide(data + 64));
        x[2] = FoldWide(x[2], by2048, LoadWide(data + 128));
        x[3] = FoldWide(x[3], by2048, LoadWide(data + 192));
        data += 256;
        len -= 256;
    }
    __m512i folded = FoldWide(x[0], by512, x[1]);
    folded = FoldWide(folded, by512, x[2]);
    folded = FoldWide(folded, by512, x[3]);
    while (len >= 64) {
        folded = FoldWide(folded, by512, LoadWide(data));
        data += 64;
        len -= 64;
    }
    // The register's four lanes as 16-byte registers, the first (the earliest bytes) first.
    alignas(64) unsigned char lanes[64];
    _mm512_store_si512(lanes, folded);
    const __m128i quarters[4] = {_mm_load_si128(reinterpret_cast<const __m128i*>(lanes)),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 16)),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 32)),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 48))};
    const __m128i by128 = _mm_set_epi64x(static_cast<long long>(kFold128High), static_cast<long long>(kFold128Low));
    return FoldTail(quarters, by128, data, len);
}

bool HasWideCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("vpclmulqdq");
    return has;
}

bool HasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}

bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

// Below this the table is as fast. From here the wide fold is the fastest where there is one
// (files_bench's BM_Crc32Block times each path).
constexpr unsigned int kFoldFrom = 256;

#endif

// Runs from this long are added to the CRC where they lie.
constexpr uint32_t kTakenAtOnce = 256;

}  // namespace

uint32_t crc32(uint32_t crc, const unsigned char* data, unsigned int len)
{
    if (data == nullptr)
        return 0;
#if defined(__x86_64__)
    if (len >= kFoldFrom && HasWideCarrylessMultiply())
        return FoldedCrc32Wide(crc, data, len);
    if (len >= kFoldFrom && HasCarrylessMultiply())
        return HasAvx() ? FoldedCrc32Avx(crc, data, len) : FoldedCrc32(crc, data, len);
#endif
    return ZlibCrc32(crc, data, len);
}

bool Crc32Paths::available(Path path)
{
    switch (path) {
    case Table:
        return true;
#if defined(__x86_64__)
    case Folded:
        return HasCarrylessMultiply();
    case FoldedAvx:
        return HasCarrylessMultiply() && HasAvx();
    case FoldedWide:
        return HasWideCarrylessMultiply();
#else
    case Folded:
    case FoldedAvx:
    case FoldedWide:
        break;
#endif
    }
    return false;
}

uint32_t Crc32Paths::compute(Path path, uint32_t crc, const unsigned char* data, unsigned int len)
{
    if (data == nullptr)
        return 0;
#if defined(__x86_64__)
    // Each fold takes the table for runs shorter than its first step.
    if (path == Folded && len >= 64 && HasCarrylessMultiply())
        return FoldedCrc32(crc, data, len);
    if (path == FoldedAvx && len >= 64 && HasCarrylessMultiply() && HasAvx())
        return FoldedCrc32Avx(crc, data, len);
    if (path == FoldedWide && len >= 256 && HasWideCarrylessMultiply())
        return FoldedCrc32Wide(crc, data, len);
#endif
    return ZlibCrc32(crc, data, len);
}

void CRC::TakePending() const
{
    if (m_pendingLen != 0)
        m_value = crc32(m_value, m_pending, m_pendingLen);
    m_pendingLen = 0;
}

void CRC::AddValues(const void* data, uint32_t len)
{
    if (data == nullptr || len == 0)
        return;
    m_total += len;
    // A run as long as a folded one (a stream hands its gathered writes on in blocks of up to
    // 4096 bytes) is taken at once, not copied first: the CRC of the bytes is the same wherever
    // they are split.
    if (len >= kTakenAtOnce || len > kBlock - m_pendingLen) {
        TakePending();
        if (len >= kTakenAtOnce) {
            m_value = crc32(m_value, static_cast<const unsigned char*>(data), len);
            return;
        }
    }
    // A save's fields are mostly one to four 32-bit values: copies of a known size, not a call each.
    unsigned char* to = m_pending + m_pendingLen;
    switch (len) {
    case 1:
        *to = *static_cast<const unsigned char*>(data);
        break;
    case 4:
        std::memcpy(to, data, 4);
        break;
    case 8:
        std::memcpy(to, data, 8);
        break;
    case 12:
        std::memcpy(to, data, 12);
        break;
    case 16:
        std::memcpy(to, data, 16);
        break;
    default:
        std::memcpy(to, data, len);
        break;
    }
    m_pendingLen += len;
}

uint32_t CRC::GetValue() const
{
    TakePending();
    return m_value;
}

CRCStream::CRCStream(CRC* crc) : m_crc(crc) { ByteStream::SetStreamMode(SM_Write); }

uint32_t CRCStream::Write(const void* data, uint32_t len)
{
    if (len != 0) {
        m_crc->AddValues(data, len);
        m_count += len;
    }
    return len;
}
